#include <Common/PermissionRequests.hpp>

#include <platform/media/CaptureSource.hpp>

#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QMediaDevices>

namespace common {
namespace {

class MediaDevicesInventory final : public CaptureDeviceInventory {
public:
    // The synthetic camera brings its own microphone.
    [[nodiscard]] bool hasCamera() const override
    {
        return platform::media::usesSyntheticCapture() || !QMediaDevices::videoInputs().isEmpty();
    }
    [[nodiscard]] bool hasMicrophone() const override
    {
        return platform::media::usesSyntheticCapture() || !QMediaDevices::audioInputs().isEmpty();
    }
};

} // namespace

std::shared_ptr<CaptureDeviceInventory> mediaDevicesInventory()
{
    return std::make_shared<MediaDevicesInventory>();
}

const PermissionRequests& PermissionRequests::standard()
{
    static const PermissionRequests requests(std::make_shared<DeviceMediaAuthorizer>(mediaDevicesInventory()),
        FolderPhotoLibraryAuthorizer::standard(), AlertEnvironment::standard());
    return requests;
}

platform::async::Promise<void> requestCameraAndMicrophoneAccess()
{
    return PermissionRequests::standard().requestCameraAndMicrophoneAccess();
}

platform::async::Promise<void> requestPhotoLibraryAccess()
{
    return PermissionRequests::standard().requestPhotoLibraryAccess();
}

} // namespace common
