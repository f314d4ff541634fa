#include <ProjectSettings/ProjectSizes.hpp>

#include <Model/CompositionDocument.hpp>

#include <algorithm>
#include <cmath>

namespace project_settings {

using model::CaptureType;
using model::Orientation;
using model::OutputResolution;
using model::VideoCameraResolution;

namespace {

constexpr double canvasLongerSide = 1024;
constexpr double defaultPhotoAspectRatio = 4.0 / 3.0;
constexpr double defaultVideoAspectRatio = 16.0 / 9.0;
constexpr std::int64_t defaultPhotoHeight = 2448;

VideoCameraResolution cameraResolutionOf(OutputResolution resolution)
{
    switch (resolution) {
    case OutputResolution::highest:
        return VideoCameraResolution::res4K;
    case OutputResolution::high:
        return VideoCameraResolution::res1080p;
    case OutputResolution::medium:
        return VideoCameraResolution::res720p;
    case OutputResolution::low:
        break;
    }
    return VideoCameraResolution::resVGA;
}

const CaptureDevice* cameraOrSelected(const ProjectSettingsProvider& settings, const CaptureDevice* camera,
    const CameraDevices& cameras, CameraDevices::DevicePointer& holder)
{
    if (camera) {
        return camera;
    }
    holder = cameras.captureDevice(settings.cameraDevice(), settings.cameraPosition());
    return holder.get();
}

double photoAspectRatio(
    const ProjectSettingsProvider& settings, const CaptureDevice* camera, const CameraDevices& cameras)
{
    CameraDevices::DevicePointer holder;
    const CaptureDevice* device = cameraOrSelected(settings, camera, cameras, holder);
    if (!device) {
        return defaultPhotoAspectRatio;
    }
    const std::optional<PhotoDimensions> photo = cameras.photoDimensions(*device);
    if (!photo || photo->width <= 0 || photo->height <= 0) {
        return defaultPhotoAspectRatio;
    }
    return double(photo->width) / double(photo->height);
}

common::IntSize oriented(Orientation orientation, std::int64_t width, std::int64_t height)
{
    return orientation == Orientation::portrait ? common::IntSize(height, width) : common::IntSize(width, height);
}

std::int64_t ceilToInt(double value)
{
    return static_cast<std::int64_t>(std::ceil(value));
}

std::int64_t roundToInt(double value)
{
    return static_cast<std::int64_t>(std::round(value));
}

} // namespace

model::VideoPreset videoPreset(VideoCameraResolution resolution)
{
    const auto position
        = std::find(model::allVideoCameraResolutions.begin(), model::allVideoCameraResolutions.end(), resolution)
        - model::allVideoCameraResolutions.begin();
    return model::allVideoPresets[static_cast<std::size_t>(position)];
}

double cameraAspectRatio(
    const ProjectSettingsProvider& settings, const CaptureDevice* camera, const CameraDevices& cameras)
{
    if (settings.captureType() == CaptureType::image) {
        return photoAspectRatio(settings, camera, cameras);
    }
    const std::optional<VideoCameraResolution> resolution = resolvedVideoCameraResolution(settings, nullptr, cameras);
    if (!resolution) {
        return defaultVideoAspectRatio;
    }
    const QSizeF frame = model::size(*resolution);
    return frame.width() / frame.height();
}

double effectiveAspectRatio(
    const ProjectSettingsProvider& settings, const CaptureDevice* camera, const CameraDevices& cameras)
{
    const std::optional<model::AspectRatio> aspectRatio = settings.aspectRatio();
    const double ratio = aspectRatio ? model::ratio(*aspectRatio) : cameraAspectRatio(settings, camera, cameras);
    return settings.orientation() == Orientation::portrait ? 1 / ratio : ratio;
}

QRectF canvasRect(const ProjectSettingsProvider& settings, const CaptureDevice* camera, const CameraDevices& cameras)
{
    const double ratio = effectiveAspectRatio(settings, camera, cameras);
    const double width = ratio >= 1 ? canvasLongerSide : std::ceil(canvasLongerSide * ratio);
    const double height = ratio >= 1 ? std::ceil(canvasLongerSide / ratio) : canvasLongerSide;
    return QRectF(-width / 2, -height / 2, width, height);
}

std::optional<VideoCameraResolution> resolvedVideoCameraResolution(
    const ProjectSettingsProvider& settings, const CaptureDevice* camera, const CameraDevices& cameras)
{
    const VideoCameraResolution wanted
        = settings.videoCameraResolution().value_or(cameraResolutionOf(settings.outputResolution()));
    CameraDevices::DevicePointer holder;
    const CaptureDevice* device = cameraOrSelected(settings, camera, cameras, holder);
    if (!device) {
        return std::nullopt;
    }
    if (device->supportsSessionPreset(videoPreset(wanted))) {
        return wanted;
    }
    for (const VideoCameraResolution resolution : model::allVideoCameraResolutions) {
        if (device->supportsSessionPreset(videoPreset(resolution))) {
            return resolution;
        }
    }
    return std::nullopt;
}

common::IntSize videoOutputSize(const ProjectSettingsProvider& settings, const CameraDevices& cameras)
{
    const auto& devices = cameras.availableCaptureDevices();
    const bool any4K = std::any_of(devices.begin(), devices.end(), [](const CameraDevices::DevicePointer& device) {
        return device->supportsSessionPreset(model::VideoPreset::hd4K3840x2160);
    });
    double lines = any4K ? 2160 : 1080;
    switch (settings.outputResolution()) {
    case OutputResolution::highest:
        break;
    case OutputResolution::high:
        lines = 1080;
        break;
    case OutputResolution::medium:
        lines = 720;
        break;
    case OutputResolution::low:
        lines = 480;
        break;
    }
    QSizeF frame(16, 9);
    if (const std::optional<model::AspectRatio> aspectRatio = settings.aspectRatio()) {
        frame = model::size(*aspectRatio);
    } else if (const auto resolution = resolvedVideoCameraResolution(settings, nullptr, cameras)) {
        frame = model::size(*resolution);
    }
    const std::int64_t width = ceilToInt(frame.width() * lines / frame.height());
    return oriented(settings.orientation(), width, static_cast<std::int64_t>(lines));
}

common::IntSize outputPixelSize(
    const ProjectSettingsProvider& settings, std::int64_t height, bool useCameraFormats, const CameraDevices& cameras)
{
    std::int64_t lines = height;
    if (useCameraFormats) {
        const auto& photos = cameras.deviceToPhotoDimensionsMap();
        lines = defaultPhotoHeight;
        if (!photos.empty()) {
            lines = std::max_element(photos.begin(), photos.end(), [](const auto& a, const auto& b) {
                return a.second.height < b.second.height;
            })->second.height;
        }
    }
    switch (settings.outputResolution()) {
    case OutputResolution::highest:
        break;
    case OutputResolution::high:
        lines = std::min<std::int64_t>(lines, 2160);
        break;
    case OutputResolution::medium:
        lines = std::min<std::int64_t>(lines, 1080);
        break;
    case OutputResolution::low:
        lines = std::min<std::int64_t>(lines, 720);
        break;
    }
    const std::optional<model::AspectRatio> aspectRatio = settings.aspectRatio();
    const double ratio = aspectRatio ? model::ratio(*aspectRatio) : photoAspectRatio(settings, nullptr, cameras);
    return oriented(settings.orientation(), ceilToInt(ratio * double(lines)), lines);
}

std::optional<common::IntSize> outputSize(const ProjectSettingsProvider& settings)
{
    std::optional<model::AspectRatio> aspectRatio = settings.aspectRatio();
    if (!aspectRatio) {
        const model::CompositionDocument* document = settings.compositionDocument();
        if (!document) {
            return std::nullopt;
        }
        // The canvas is already turned by the orientation; its shape is matched in landscape form, and the
        // orientation below turns the GIF the same way.
        const QSizeF canvas = document->composition.canvasFrame.size();
        aspectRatio = model::aspectRatioFromSize(
            QSizeF(std::max(canvas.width(), canvas.height()), std::min(canvas.width(), canvas.height())));
    }
    const double ratio = model::ratio(*aspectRatio);
    double longerSide = 640;
    switch (settings.outputResolution()) {
    case OutputResolution::highest:
        longerSide = 1200;
        break;
    case OutputResolution::high:
        longerSide = 960;
        break;
    case OutputResolution::medium:
        longerSide = 800;
        break;
    case OutputResolution::low:
        break;
    }
    const std::int64_t width = ratio >= 1 ? static_cast<std::int64_t>(longerSide) : roundToInt(ratio * longerSide);
    const std::int64_t height = ratio >= 1 ? roundToInt(longerSide / ratio) : static_cast<std::int64_t>(longerSide);
    return oriented(settings.orientation(), width, height);
}

} // namespace project_settings
