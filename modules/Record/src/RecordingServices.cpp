#include "Record/RecordingServices.hpp"

#include "Record/PreviewFiles.hpp"

#include <Camera/Camera.hpp>

#include <platform/files/StandardFolders.hpp>

#include <stdexcept>

namespace record {

RecordingServices::RecordingServices(VideoLocation locateVideos)
    : locateVideos_(std::move(locateVideos))
{
    if (!locateVideos_) {
        throw std::invalid_argument("recording services need the way to the movies of video layers");
    }
}

camera::Camera& RecordingServices::cameraDevice() const
{
    return camera != nullptr ? *camera : camera::Camera::shared();
}

std::filesystem::path RecordingServices::newTemporaryFile(const char* extension) const
{
    const std::filesystem::path folder = temporaryFolder.empty()
        ? std::filesystem::path(platform::files::temporaryFolder().toStdString())
        : temporaryFolder;
    return newPreviewFilePath(folder, extension);
}

} // namespace record
