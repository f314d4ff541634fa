#include <AppSettings/SettingsOptionLabels.hpp>

#include <ProjectSettings/ProjectSizes.hpp>

#include <algorithm>
#include <cstddef>

namespace app_settings {

using namespace Qt::StringLiterals;
using model::CaptureType;

namespace {

struct OptionTexts {
    QString rawValue;
    QString shortLabel;
    QString longLabel;
};

const std::array<OptionTexts, 6>& aspectRatioOptionTexts()
{
    static const std::array<OptionTexts, 6> texts { {
        { u"ar16x9"_s, u"16:9"_s, u"16:9"_s },
        { u"ar8x5"_s, u"8:5"_s, u"8:5"_s },
        { u"ar4x3"_s, u"4:3"_s, u"4:3"_s },
        { u"ar5x4"_s, u"5:4"_s, u"5:4"_s },
        { u"ar1x1"_s, u"1:1"_s, u"1:1"_s },
        { u"sameAsCamera"_s, u"Automatic"_s, u"Automatic (use camera aspect ratio)"_s },
    } };
    return texts;
}

const std::array<OptionTexts, 5>& videoCameraResolutionOptionTexts()
{
    static const std::array<OptionTexts, 5> texts { {
        { u"res4K"_s, u"4K HD"_s, u"4K HD (3840×2160)"_s },
        { u"res1080p"_s, u"1080p HD"_s, u"1080p HD (1920×1080)"_s },
        { u"res720p"_s, u"720p HD"_s, u"720p HD (1280×720)"_s },
        { u"resVGA"_s, u"VGA"_s, u"VGA (640×480)"_s },
        { u"sameAsOutputResolution"_s, u"Automatic"_s, u"Automatic (use output resolution)"_s },
    } };
    return texts;
}

template <typename E, std::size_t N> std::size_t positionOf(const std::array<E, N>& all, E value)
{
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), value) - all.begin());
}

template <typename E, std::size_t N>
std::optional<E> fromRawValue(const std::array<E, N>& all, const std::array<OptionTexts, N>& texts, QStringView raw)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (texts[i].rawValue == raw) {
            return all[i];
        }
    }
    return std::nullopt;
}

std::optional<common::IntSize> sizeOf(
    const project_settings::ProjectSettingsProvider& settings, const project_settings::CameraDevices& cameras)
{
    switch (settings.captureType()) {
    case CaptureType::video:
        return project_settings::videoOutputSize(settings, cameras);
    case CaptureType::image:
        return project_settings::outputPixelSize(settings, 0, true, cameras);
    case CaptureType::gif:
        break;
    }
    return project_settings::outputSize(settings);
}

} // namespace

OutputResolutionLabel::OutputResolutionLabel(
    model::OutputResolution outputResolution, QString shortLabel, QString longLabel)
    : outputResolution_(outputResolution)
    , shortLabel_(std::move(shortLabel))
    , longLabel_(std::move(longLabel))
{
}

OutputResolutionLabel outputResolutionLabel(
    const project_settings::ProjectSettingsProvider& settings, const project_settings::CameraDevices& cameras)
{
    const QString shortText = model::label(settings.outputResolution());
    const std::optional<common::IntSize> size = sizeOf(settings, cameras);
    const QString longText = size ? u"%1 (%2×%3)"_s.arg(shortText).arg(size->width).arg(size->height) : shortText;
    return OutputResolutionLabel(settings.outputResolution(), shortText, longText);
}

OutputResolutionLabels outputResolutionLabels(
    const project_settings::ProjectSettingsProvider& settings, const project_settings::CameraDevices& cameras)
{
    project_settings::ProjectSettings copy(settings);
    OutputResolutionLabels result;
    for (const model::OutputResolution resolution : model::allOutputResolutions) {
        copy.setOutputResolution(resolution);
        result.labels.push_back(outputResolutionLabel(copy, cameras));
    }
    const auto selected = std::find_if(result.labels.begin(), result.labels.end(),
        [&](const OutputResolutionLabel& label) { return label.outputResolution() == settings.outputResolution(); });
    if (selected != result.labels.end()) {
        result.selected = *selected;
    }
    return result;
}

std::vector<OutputResolutionLabel> distinctOutputResolutionLabels(const OutputResolutionLabels& labels)
{
    // The long label is the short one followed by the size, when there is one.
    const auto sizeText = [](const OutputResolutionLabel& label) { return label.longLabel().mid(label.shortLabel().size()); };
    std::vector<OutputResolutionLabel> shown;
    for (const OutputResolutionLabel& label : labels.labels) {
        const QString size = sizeText(label);
        const auto same = size.isEmpty() ? shown.end() : std::find_if(shown.begin(), shown.end(), [&](const auto& kept) {
            return sizeText(kept) == size;
        });
        if (same == shown.end()) {
            shown.push_back(label);
        } else if (labels.selected && label == *labels.selected) {
            *same = label;
        }
    }
    return shown;
}

QString rawValue(AspectRatioOption value)
{
    return aspectRatioOptionTexts()[positionOf(allAspectRatioOptions, value)].rawValue;
}

std::optional<AspectRatioOption> aspectRatioOptionFromRawValue(QStringView raw)
{
    return fromRawValue(allAspectRatioOptions, aspectRatioOptionTexts(), raw);
}

QString shortLabel(AspectRatioOption value)
{
    return aspectRatioOptionTexts()[positionOf(allAspectRatioOptions, value)].shortLabel;
}

QString longLabel(AspectRatioOption value)
{
    return aspectRatioOptionTexts()[positionOf(allAspectRatioOptions, value)].longLabel;
}

void hash(platform::hashing::Hasher& hasher, AspectRatioOption value)
{
    hasher.combine(rawValue(value).toStdString());
}

std::optional<model::AspectRatio> aspectRatio(AspectRatioOption value)
{
    return model::aspectRatioFromRawValue(rawValue(value));
}

AspectRatioOption aspectRatioOption(std::optional<model::AspectRatio> aspectRatio)
{
    return aspectRatio ? *aspectRatioOptionFromRawValue(model::rawValue(*aspectRatio))
                       : AspectRatioOption::sameAsCamera;
}

QString rawValue(VideoCameraResolutionOption value)
{
    return videoCameraResolutionOptionTexts()[positionOf(allVideoCameraResolutionOptions, value)].rawValue;
}

std::optional<VideoCameraResolutionOption> videoCameraResolutionOptionFromRawValue(QStringView raw)
{
    return fromRawValue(allVideoCameraResolutionOptions, videoCameraResolutionOptionTexts(), raw);
}

QString shortLabel(VideoCameraResolutionOption value)
{
    return videoCameraResolutionOptionTexts()[positionOf(allVideoCameraResolutionOptions, value)].shortLabel;
}

QString longLabel(VideoCameraResolutionOption value)
{
    return videoCameraResolutionOptionTexts()[positionOf(allVideoCameraResolutionOptions, value)].longLabel;
}

void hash(platform::hashing::Hasher& hasher, VideoCameraResolutionOption value)
{
    hasher.combine(rawValue(value).toStdString());
}

std::optional<model::VideoCameraResolution> videoCameraResolution(VideoCameraResolutionOption value)
{
    return model::videoCameraResolutionFromRawValue(rawValue(value));
}

VideoCameraResolutionOption videoCameraResolutionOption(std::optional<model::VideoCameraResolution> resolution)
{
    return resolution ? *videoCameraResolutionOptionFromRawValue(model::rawValue(*resolution))
                      : VideoCameraResolutionOption::sameAsOutputResolution;
}

std::vector<VideoCameraResolutionOption> supportedVideoCameraResolutionOptions(const project_settings::CaptureDevice& camera)
{
    std::vector<VideoCameraResolutionOption> offered;
    for (const VideoCameraResolutionOption option : allVideoCameraResolutionOptions) {
        const auto resolution = videoCameraResolution(option);
        if (!resolution) {
            offered.push_back(option);
            continue;
        }
        // The presets stand in the order of the resolutions.
        const auto position = std::find(model::allVideoCameraResolutions.begin(),
                                  model::allVideoCameraResolutions.end(), *resolution)
            - model::allVideoCameraResolutions.begin();
        if (camera.supportsSessionPreset(model::allVideoPresets[static_cast<std::size_t>(position)])) {
            offered.push_back(option);
        }
    }
    return offered;
}

} // namespace app_settings
