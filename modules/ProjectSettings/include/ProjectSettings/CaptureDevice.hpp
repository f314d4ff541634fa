#pragma once

#include <Model/CaptureSettings.hpp>
#include <Model/LabelProvider.hpp>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringView>

#include <vector>

namespace project_settings {

// What the capture layer tells about one camera: its identity, its name, which kind of lens it is, where it
// sits and the frame sizes it can deliver. Cameras without a lens kind of their own (every camera on a desktop)
// count as wide-angle cameras.
class CaptureDevice final : public model::LabelProvider {
public:
    CaptureDevice(QByteArray id, QString localizedName, model::CameraDevice deviceType,
        model::CaptureDevicePosition position, std::vector<QSize> videoResolutions);

    [[nodiscard]] const QByteArray& id() const { return id_; }
    [[nodiscard]] const QString& localizedName() const { return localizedName_; }
    [[nodiscard]] model::CameraDevice deviceType() const { return deviceType_; }
    [[nodiscard]] model::CaptureDevicePosition position() const { return position_; }
    [[nodiscard]] const std::vector<QSize>& videoResolutions() const { return videoResolutions_; }

    // A session preset ("1920x1080", ...) is supported when the camera delivers frames at least that large in
    // both directions (smaller frames are scaled down to the preset). Unknown preset names are not supported.
    [[nodiscard]] bool supportsSessionPreset(QStringView sessionPreset) const;
    [[nodiscard]] bool supportsSessionPreset(model::VideoPreset preset) const;

    // Both labels are the camera's name.
    [[nodiscard]] QString shortLabel() const override { return localizedName_; }
    [[nodiscard]] QString longLabel() const override { return localizedName_; }

private:
    QByteArray id_;
    QString localizedName_;
    model::CameraDevice deviceType_;
    model::CaptureDevicePosition position_;
    std::vector<QSize> videoResolutions_;
};

// The side a camera counts as in the settings: desktop cameras, which tell no side, count as front.
[[nodiscard]] model::CameraPosition cameraSide(const CaptureDevice& device);

} // namespace project_settings
