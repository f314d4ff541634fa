#include <Model/CaptureSettings.hpp>

#include "EnumCases.hpp"

#include <cmath>

namespace model {

namespace {

struct AspectRatioColumns {
    QSizeF size;
    QStringView label;
};

constexpr auto aspectRatioCases = enum_cases::caseTable<AspectRatio, AspectRatioColumns>("AspectRatio",
    {
        PLUMO_ENUM_CASE(AspectRatio, ar16x9, { { 16, 9 }, u"16:9" }),
        PLUMO_ENUM_CASE(AspectRatio, ar8x5, { { 8, 5 }, u"8:5" }),
        PLUMO_ENUM_CASE(AspectRatio, ar4x3, { { 4, 3 }, u"4:3" }),
        PLUMO_ENUM_CASE(AspectRatio, ar5x4, { { 5, 4 }, u"5:4" }),
        PLUMO_ENUM_CASE(AspectRatio, ar1x1, { { 1, 1 }, u"1:1" }),
    });
static_assert(aspectRatioCases.isInDeclaredOrder() && enum_cases::listsInOrder(aspectRatioCases, allAspectRatios));

struct CameraDeviceColumns {
    QStringView deviceType;
};

constexpr auto cameraDeviceCases = enum_cases::caseTable<CameraDevice, CameraDeviceColumns>("CameraDevice",
    {
        PLUMO_ENUM_CASE(CameraDevice, wideAngleCamera, { u"builtInWideAngleCamera" }),
        PLUMO_ENUM_CASE(CameraDevice, telephotoCamera, { u"builtInTelephotoCamera" }),
        PLUMO_ENUM_CASE(CameraDevice, ultraWideCamera, { u"builtInUltraWideCamera" }),
    });
static_assert(cameraDeviceCases.isInDeclaredOrder() && enum_cases::listsInOrder(cameraDeviceCases, allCameraDevices));

struct CameraPositionColumns {
    CaptureDevicePosition position;
};

constexpr auto cameraPositionCases = enum_cases::caseTable<CameraPosition, CameraPositionColumns>("CameraPosition",
    {
        PLUMO_ENUM_CASE(CameraPosition, front, { CaptureDevicePosition::front }),
        PLUMO_ENUM_CASE(CameraPosition, back, { CaptureDevicePosition::back }),
    });
static_assert(
    cameraPositionCases.isInDeclaredOrder() && enum_cases::listsInOrder(cameraPositionCases, allCameraPositions));

constexpr auto captureTypeCases = enum_cases::caseTable<CaptureType>("CaptureType",
    {
        PLUMO_ENUM_CASE(CaptureType, video),
        PLUMO_ENUM_CASE(CaptureType, image),
        PLUMO_ENUM_CASE(CaptureType, gif),
    });
static_assert(captureTypeCases.isInDeclaredOrder() && enum_cases::listsInOrder(captureTypeCases, allCaptureTypes));

struct OrientationColumns {
    QStringView label;
};

constexpr auto orientationCases = enum_cases::caseTable<Orientation, OrientationColumns>("Orientation",
    {
        PLUMO_ENUM_CASE(Orientation, landscape, { u"Landscape" }),
        PLUMO_ENUM_CASE(Orientation, portrait, { u"Portrait" }),
    });
static_assert(orientationCases.isInDeclaredOrder() && enum_cases::listsInOrder(orientationCases, allOrientations));

struct VideoCameraResolutionColumns {
    QStringView label;
    QSizeF size;
};

constexpr auto videoCameraResolutionCases
    = enum_cases::caseTable<VideoCameraResolution, VideoCameraResolutionColumns>("VideoCameraResolution",
        {
            PLUMO_ENUM_CASE(VideoCameraResolution, res4K, { u"4K HD", { 3840, 2160 } }),
            PLUMO_ENUM_CASE(VideoCameraResolution, res1080p, { u"1080p HD", { 1920, 1080 } }),
            PLUMO_ENUM_CASE(VideoCameraResolution, res720p, { u"720p HD", { 1280, 720 } }),
            PLUMO_ENUM_CASE(VideoCameraResolution, resVGA, { u"VGA", { 640, 480 } }),
        });
static_assert(videoCameraResolutionCases.isInDeclaredOrder()
    && enum_cases::listsInOrder(videoCameraResolutionCases, allVideoCameraResolutions));

struct VideoPresetColumns {
    QSizeF size;
    QStringView sessionPreset;
    QStringView shortLabel;
    QStringView longLabel;
};

constexpr auto videoPresetCases = enum_cases::caseTable<VideoPreset, VideoPresetColumns>("VideoPreset",
    {
        PLUMO_ENUM_CASE(
            VideoPreset, hd4K3840x2160, { { 3840, 2160 }, u"3840x2160", u"4K HD", u"4K HD (3840\u00D72160)" }),
        PLUMO_ENUM_CASE(
            VideoPreset, hd1920x1080, { { 1920, 1080 }, u"1920x1080", u"1080p HD", u"1080p HD (1920\u00D71080)" }),
        PLUMO_ENUM_CASE(
            VideoPreset, hd1280x720, { { 1280, 720 }, u"1280x720", u"720p HD", u"720p HD (1280\u00D7720)" }),
        PLUMO_ENUM_CASE(VideoPreset, vga640x480, { { 640, 480 }, u"640x480", u"VGA", u"VGA (640\u00D7480)" }),
    });
static_assert(videoPresetCases.isInDeclaredOrder() && enum_cases::listsInOrder(videoPresetCases, allVideoPresets));

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

// The first case of the table whose size is exactly `exactSize`.
template <typename Table> auto withExactSize(const Table& table, const QSizeF& exactSize)
{
    for (const auto& row : table.rows()) {
        if (sameSize(row.columns.size, exactSize)) {
            return std::optional(row.value);
        }
    }
    return decltype(std::optional(table.rows()[0].value)) {};
}

} // namespace

// AspectRatio

PLUMO_DEFINE_NAME_RAW_VALUE(AspectRatio, aspectRatio, aspectRatioCases)
PLUMO_DEFINE_TEXT_JSON(AspectRatio, aspectRatio)

QSizeF size(AspectRatio value)
{
    return aspectRatioCases.columns(value).size;
}

double ratio(AspectRatio value)
{
    const QSizeF s = size(value);
    return s.width() / s.height();
}

QString label(AspectRatio value)
{
    return aspectRatioCases.columns(value).label.toString();
}

QString toString(AspectRatio value)
{
    return label(value);
}

AspectRatio aspectRatioFromSize(const QSizeF& size)
{
    // Written so that NaN counts as not positive.
    if (!(size.width() > 0) || !(size.height() > 0)) {
        return AspectRatio::ar1x1;
    }
    const double target = size.width() / size.height();
    const auto error = [target](AspectRatio value) { return std::abs(ratio(value) / target - 1); };
    AspectRatio best = AspectRatio::ar1x1;
    for (const AspectRatio candidate : allAspectRatios) {
        // On equal error the later case wins.
        if (!(error(best) < error(candidate))) {
            best = candidate;
        }
    }
    return best;
}

std::optional<AspectRatio> aspectRatioFromExactSize(const QSizeF& exactSize)
{
    return withExactSize(aspectRatioCases, exactSize);
}

// CameraDevice

PLUMO_DEFINE_NAME_RAW_VALUE(CameraDevice, cameraDevice, cameraDeviceCases)
PLUMO_DEFINE_TEXT_JSON(CameraDevice, cameraDevice)

QString deviceType(CameraDevice value)
{
    return cameraDeviceCases.columns(value).deviceType.toString();
}

std::optional<CameraDevice> cameraDeviceFromDeviceType(QStringView type)
{
    return cameraDeviceCases.fromColumn(&CameraDeviceColumns::deviceType, type);
}

// CameraPosition

PLUMO_DEFINE_NAME_RAW_VALUE(CameraPosition, cameraPosition, cameraPositionCases)
PLUMO_DEFINE_TEXT_JSON(CameraPosition, cameraPosition)
PLUMO_DEFINE_POSITION(CameraPosition, cameraPosition, cameraPositionCases)

CaptureDevicePosition position(CameraPosition value)
{
    return cameraPositionCases.columns(value).position;
}

std::optional<CameraPosition> cameraPositionFromPosition(CaptureDevicePosition devicePosition)
{
    return cameraPositionCases.fromColumn(&CameraPositionColumns::position, devicePosition);
}

// CaptureType

PLUMO_DEFINE_NAME_RAW_VALUE(CaptureType, captureType, captureTypeCases)
PLUMO_DEFINE_TEXT_JSON(CaptureType, captureType)
PLUMO_DEFINE_POSITION(CaptureType, captureType, captureTypeCases)

// Orientation

PLUMO_DEFINE_NAME_RAW_VALUE(Orientation, orientation, orientationCases)
PLUMO_DEFINE_TEXT_JSON(Orientation, orientation)
PLUMO_DEFINE_POSITION(Orientation, orientation, orientationCases)

QString shortLabel(Orientation value)
{
    return orientationCases.columns(value).label.toString();
}

QString longLabel(Orientation value)
{
    return shortLabel(value);
}

QString toString(Orientation value)
{
    return longLabel(value);
}

// VideoCameraResolution

PLUMO_DEFINE_NAME_RAW_VALUE(VideoCameraResolution, videoCameraResolution, videoCameraResolutionCases)
PLUMO_DEFINE_TEXT_JSON(VideoCameraResolution, videoCameraResolution)

QString label(VideoCameraResolution value)
{
    return videoCameraResolutionCases.columns(value).label.toString();
}

QString toString(VideoCameraResolution value)
{
    return label(value);
}

QSizeF size(VideoCameraResolution value)
{
    return videoCameraResolutionCases.columns(value).size;
}

// VideoPreset

PLUMO_DEFINE_NAME_RAW_VALUE(VideoPreset, videoPreset, videoPresetCases)

QSizeF size(VideoPreset value)
{
    return videoPresetCases.columns(value).size;
}

QString sessionPreset(VideoPreset value)
{
    return videoPresetCases.columns(value).sessionPreset.toString();
}

std::optional<VideoPreset> videoPresetFromSessionPreset(QStringView preset)
{
    return videoPresetCases.fromColumn(&VideoPresetColumns::sessionPreset, preset);
}

std::optional<VideoPreset> videoPresetFromSize(const QSizeF& exactSize)
{
    return withExactSize(videoPresetCases, exactSize);
}

QString shortLabel(VideoPreset value)
{
    return videoPresetCases.columns(value).shortLabel.toString();
}

QString longLabel(VideoPreset value)
{
    return videoPresetCases.columns(value).longLabel.toString();
}

QString toString(VideoPreset value)
{
    return longLabel(value);
}

} // namespace model
