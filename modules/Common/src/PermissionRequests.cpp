#include <Common/PermissionRequests.hpp>

#include <Common/AlertTexts.hpp>
#include <Common/CommonError.hpp>
#include <Common/LocalizedString.hpp>

#include <QtGlobal>

#include <system_error>

namespace common {
namespace {

using platform::async::Promise;
using platform::async::Resolver;

void refuse(const Resolver<void>& resolver)
{
    resolver.reject(std::system_error(CommonError::unauthorized));
}

// The alert explains the refusal; the request is refused however the alert ends.
void refuseWithAlert(const AlertEnvironment& alerts, const char* messageKey, const Resolver<void>& resolver)
{
    showPermissionAlert(alerts, localizedString(messageKey), [resolver](PermissionAlertOutcome) { refuse(resolver); });
}

} // namespace

PermissionRequests::PermissionRequests(
    std::shared_ptr<MediaAuthorizer> media, std::shared_ptr<PhotoLibraryAuthorizer> photos, AlertEnvironment alerts)
    : media_(std::move(media))
    , photos_(std::move(photos))
    , alerts_(std::move(alerts))
{
}

Promise<void> PermissionRequests::requestCameraAndMicrophoneAccess() const
{
    // The checks run on the main queue; each step keeps the requests object's parts alive by copy.
    const PermissionRequests self = *this;
    return Promise<void>::resolved().then([self] { return self.checkMedia(MediaType::video); }).then([self] {
        return self.checkMedia(MediaType::audio);
    });
}

Promise<void> PermissionRequests::requestPhotoLibraryAccess() const
{
    const PermissionRequests self = *this;
    return Promise<void>::resolved().then([self] { return self.checkPhotoLibrary(); });
}

Promise<void> PermissionRequests::checkMedia(MediaType type) const
{
    auto [promise, resolver] = Promise<void>::pending();
    // The same message serves for the camera and the microphone.
    const char* message = alert_keys::cameraPermissionFailureMessage;
    switch (media_->authorizationStatus(type)) {
    case MediaAuthorizationStatus::notDetermined:
        media_->requestAccess(type, [alerts = alerts_, resolver = resolver, message](bool granted) {
            if (granted) {
                resolver.fulfill();
            } else {
                refuseWithAlert(alerts, message, resolver);
            }
        });
        break;
    case MediaAuthorizationStatus::restricted:
        refuse(resolver);
        break;
    case MediaAuthorizationStatus::denied:
        refuseWithAlert(alerts_, message, resolver);
        break;
    case MediaAuthorizationStatus::authorized:
        resolver.fulfill();
        break;
    default:
        qFatal("UNKNOWN DEFAULT");
    }
    return promise;
}

Promise<void> PermissionRequests::checkPhotoLibrary() const
{
    auto [promise, resolver] = Promise<void>::pending();
    auto handle = [alerts = alerts_, resolver = resolver](PhotoLibraryAuthorizationStatus status) {
        switch (status) {
        // An answer that leaves the choice open grants nothing.
        case PhotoLibraryAuthorizationStatus::notDetermined:
        case PhotoLibraryAuthorizationStatus::restricted:
            refuse(resolver);
            break;
        case PhotoLibraryAuthorizationStatus::denied:
            refuseWithAlert(alerts, alert_keys::photosPermissionFailureMessage, resolver);
            break;
        case PhotoLibraryAuthorizationStatus::authorized:
        case PhotoLibraryAuthorizationStatus::limited:
            resolver.fulfill();
            break;
        default:
            qFatal("UNKNOWN DEFAULT");
        }
    };
    const auto status = photos_->authorizationStatus();
    if (status == PhotoLibraryAuthorizationStatus::notDetermined) {
        photos_->requestAuthorization(handle);
    } else {
        handle(status);
    }
    return promise;
}

} // namespace common
