#include <ProjectSettings/ProjectSettings.hpp>

#include <Model/CompositionDocument.hpp>
#include <Model/EnumHashing.hpp>

namespace project_settings {

ProjectSettings::ProjectSettings(std::optional<model::AspectRatio> aspectRatio, model::CameraDevice cameraDevice,
    model::CameraPosition cameraPosition, model::CaptureType captureType, model::Orientation orientation,
    model::OutputResolution outputResolution, std::optional<model::VideoCameraResolution> videoCameraResolution)
    : aspectRatio_(aspectRatio)
    , cameraDevice_(cameraDevice)
    , cameraPosition_(cameraPosition)
    , captureType_(captureType)
    , orientation_(orientation)
    , outputResolution_(outputResolution)
    , videoCameraResolution_(videoCameraResolution)
{
}

ProjectSettings::ProjectSettings(const ProjectSettingsProvider& provider)
    : ProjectSettings(provider.aspectRatio(), provider.cameraDevice(), provider.cameraPosition(),
        provider.captureType(), provider.orientation(), provider.outputResolution(), provider.videoCameraResolution())
{
}

bool operator==(const ProjectSettings& a, const ProjectSettings& b)
{
    return a.aspectRatio_ == b.aspectRatio_ && a.cameraDevice_ == b.cameraDevice_
        && a.cameraPosition_ == b.cameraPosition_ && a.captureType_ == b.captureType_
        && a.orientation_ == b.orientation_ && a.outputResolution_ == b.outputResolution_
        && a.videoCameraResolution_ == b.videoCameraResolution_;
}

void ProjectSettings::hash(platform::hashing::Hasher& hasher) const
{
    model::hash(hasher, aspectRatio_);
    model::hash(hasher, cameraDevice_);
    model::hash(hasher, cameraPosition_);
    model::hash(hasher, captureType_);
    model::hash(hasher, orientation_);
    model::hash(hasher, outputResolution_);
    model::hash(hasher, videoCameraResolution_);
}

std::optional<model::AspectRatio> CompositionDocumentSettings::aspectRatio() const
{
    return document_.aspectRatio;
}

model::CameraDevice CompositionDocumentSettings::cameraDevice() const
{
    return document_.cameraDevice;
}

model::CameraPosition CompositionDocumentSettings::cameraPosition() const
{
    return document_.cameraPosition;
}

model::CaptureType CompositionDocumentSettings::captureType() const
{
    return document_.captureType;
}

model::Orientation CompositionDocumentSettings::orientation() const
{
    return document_.orientation;
}

model::OutputResolution CompositionDocumentSettings::outputResolution() const
{
    return document_.outputResolution;
}

std::optional<model::VideoCameraResolution> CompositionDocumentSettings::videoCameraResolution() const
{
    return document_.videoCameraResolution;
}

} // namespace project_settings
