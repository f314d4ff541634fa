#pragma once

#include <Common/Alert.hpp>
#include <Common/PermissionAuthorizers.hpp>

#include <platform/async/Promise.hpp>

#include <memory>

namespace common {

// The privacy permission flows. A request is fulfilled when access may be used and rejected with
// std::system_error(CommonError::unauthorized) otherwise. A refusal shows the permission alert first;
// however the alert ends (okay, settings, no window to show it in), the request is then rejected.
class PermissionRequests {
public:
    PermissionRequests(std::shared_ptr<MediaAuthorizer> media, std::shared_ptr<PhotoLibraryAuthorizer> photos,
        AlertEnvironment alerts);

    // The application's flows: capture devices as the multimedia system lists them, the user's picture folders.
    [[nodiscard]] static const PermissionRequests& standard();

    // Camera first; the microphone is asked only once the camera is authorised.
    [[nodiscard]] platform::async::Promise<void> requestCameraAndMicrophoneAccess() const;
    [[nodiscard]] platform::async::Promise<void> requestPhotoLibraryAccess() const;

private:
    [[nodiscard]] platform::async::Promise<void> checkMedia(MediaType type) const;
    [[nodiscard]] platform::async::Promise<void> checkPhotoLibrary() const;

    std::shared_ptr<MediaAuthorizer> media_;
    std::shared_ptr<PhotoLibraryAuthorizer> photos_;
    AlertEnvironment alerts_;
};

[[nodiscard]] platform::async::Promise<void> requestCameraAndMicrophoneAccess();
[[nodiscard]] platform::async::Promise<void> requestPhotoLibraryAccess();

} // namespace common
