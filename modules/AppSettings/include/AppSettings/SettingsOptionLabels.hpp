#pragma once

#include <ProjectSettings/CameraDevices.hpp>
#include <ProjectSettings/ProjectSettings.hpp>

#include <Model/CaptureSettings.hpp>
#include <Model/LabelProvider.hpp>
#include <Model/OutputSettings.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// The values the settings screens list: output resolutions labelled with the size they give, and the aspect-ratio
// and camera-resolution choices with their automatic option. Option enumerations compare and hash by raw value.
namespace app_settings {

// An output resolution with its display label and, in the long label, the pixel size it gives.
class OutputResolutionLabel final : public model::LabelProvider {
public:
    OutputResolutionLabel(model::OutputResolution outputResolution, QString shortLabel, QString longLabel);

    [[nodiscard]] model::OutputResolution outputResolution() const { return outputResolution_; }
    [[nodiscard]] QString shortLabel() const override { return shortLabel_; }
    [[nodiscard]] QString longLabel() const override { return longLabel_; }

    // By output resolution only.
    friend bool operator==(const OutputResolutionLabel& a, const OutputResolutionLabel& b)
    {
        return a.outputResolution_ == b.outputResolution_;
    }

private:
    model::OutputResolution outputResolution_;
    QString shortLabel_;
    QString longLabel_;
};

// The label of the provider's output resolution: "High (1920×1080)", or "High" alone when there is no size
// (a GIF without an aspect ratio outside a document).
[[nodiscard]] OutputResolutionLabel outputResolutionLabel(const project_settings::ProjectSettingsProvider& settings,
    const project_settings::CameraDevices& cameras = project_settings::CameraDevices::shared());

struct OutputResolutionLabels {
    // One per output resolution, in order.
    std::vector<OutputResolutionLabel> labels;
    std::optional<OutputResolutionLabel> selected;
};

// The four labels computed on a ProjectSettings copy of the provider (so a GIF with an automatic aspect ratio
// gets no sizes, even for a document), and the one of the provider's resolution.
[[nodiscard]] OutputResolutionLabels outputResolutionLabels(const project_settings::ProjectSettingsProvider& settings,
    const project_settings::CameraDevices& cameras = project_settings::CameraDevices::shared());

// What a chooser of output resolutions lists: each size once, since two resolutions give the same size where the
// camera has no larger one ("Highest (1920×1080)" and "High (1920×1080)"). Of resolutions with the same size the
// selected one stays, else the first; resolutions shown without a size all stay. In order.
[[nodiscard]] std::vector<OutputResolutionLabel> distinctOutputResolutionLabels(const OutputResolutionLabels& labels);

// The aspect ratios, and the camera's own (an aspect ratio of none).
enum class AspectRatioOption { ar16x9, ar8x5, ar4x3, ar5x4, ar1x1, sameAsCamera };
inline constexpr std::array allAspectRatioOptions { AspectRatioOption::ar16x9, AspectRatioOption::ar8x5,
    AspectRatioOption::ar4x3, AspectRatioOption::ar5x4, AspectRatioOption::ar1x1, AspectRatioOption::sameAsCamera };
[[nodiscard]] QString rawValue(AspectRatioOption value);
[[nodiscard]] std::optional<AspectRatioOption> aspectRatioOptionFromRawValue(QStringView rawValue);
[[nodiscard]] QString shortLabel(AspectRatioOption value);
[[nodiscard]] QString longLabel(AspectRatioOption value);
void hash(platform::hashing::Hasher& hasher, AspectRatioOption value);
[[nodiscard]] std::optional<model::AspectRatio> aspectRatio(AspectRatioOption value);
[[nodiscard]] AspectRatioOption aspectRatioOption(std::optional<model::AspectRatio> aspectRatio);

// The camera resolutions, and one derived from the output resolution (a camera resolution of none).
enum class VideoCameraResolutionOption { res4K, res1080p, res720p, resVGA, sameAsOutputResolution };
inline constexpr std::array allVideoCameraResolutionOptions { VideoCameraResolutionOption::res4K,
    VideoCameraResolutionOption::res1080p, VideoCameraResolutionOption::res720p, VideoCameraResolutionOption::resVGA,
    VideoCameraResolutionOption::sameAsOutputResolution };
[[nodiscard]] QString rawValue(VideoCameraResolutionOption value);
[[nodiscard]] std::optional<VideoCameraResolutionOption> videoCameraResolutionOptionFromRawValue(QStringView rawValue);
[[nodiscard]] QString shortLabel(VideoCameraResolutionOption value);
[[nodiscard]] QString longLabel(VideoCameraResolutionOption value);
void hash(platform::hashing::Hasher& hasher, VideoCameraResolutionOption value);
[[nodiscard]] std::optional<model::VideoCameraResolution> videoCameraResolution(VideoCameraResolutionOption value);
[[nodiscard]] VideoCameraResolutionOption videoCameraResolutionOption(
    std::optional<model::VideoCameraResolution> resolution);
// The options a camera can take, in order: each fixed resolution whose capture preset it supports, and always the
// one derived from the output resolution.
[[nodiscard]] std::vector<VideoCameraResolutionOption> supportedVideoCameraResolutionOptions(
    const project_settings::CaptureDevice& camera);

} // namespace app_settings
