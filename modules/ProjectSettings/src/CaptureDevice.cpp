#include <ProjectSettings/CaptureDevice.hpp>

#include <algorithm>

namespace project_settings {

CaptureDevice::CaptureDevice(QByteArray id, QString localizedName, model::CameraDevice deviceType,
    model::CaptureDevicePosition position, std::vector<QSize> videoResolutions)
    : id_(std::move(id))
    , localizedName_(std::move(localizedName))
    , deviceType_(deviceType)
    , position_(position)
    , videoResolutions_(std::move(videoResolutions))
{
}

bool CaptureDevice::supportsSessionPreset(QStringView sessionPreset) const
{
    const std::optional<model::VideoPreset> preset = model::videoPresetFromSessionPreset(sessionPreset);
    return preset && supportsSessionPreset(*preset);
}

bool CaptureDevice::supportsSessionPreset(model::VideoPreset preset) const
{
    const QSize needed = model::size(preset).toSize();
    return std::any_of(videoResolutions_.begin(), videoResolutions_.end(), [&](const QSize& resolution) {
        return resolution.width() >= needed.width() && resolution.height() >= needed.height();
    });
}

model::CameraPosition cameraSide(const CaptureDevice& device)
{
    return device.position() == model::CaptureDevicePosition::back ? model::CameraPosition::back
                                                                   : model::CameraPosition::front;
}

} // namespace project_settings
