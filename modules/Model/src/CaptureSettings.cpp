#include <Model/CaptureSettings.hpp>

#include "EnumCases.hpp"

#include <cmath>

namespace model {

namespace {

using namespace Qt::StringLiterals;

struct AspectRatioRow {
    QSizeF size;
    QString label;
};

const AspectRatioRow& row(AspectRatio value)
{
    static const std::array<AspectRatioRow, 5> rows { {
        { { 16, 9 }, u"16:9"_s },
        { { 8, 5 }, u"8:5"_s },
        { { 4, 3 }, u"4:3"_s },
        { { 5, 4 }, u"5:4"_s },
        { { 1, 1 }, u"1:1"_s },
    } };
    return rows[static_cast<std::size_t>(value)];
}

struct VideoPresetRow {
    QString rawValue;
    QSizeF size;
    QString sessionPreset;
    QString shortLabel;
    QString longLabel;
};

const VideoPresetRow& row(VideoPreset value)
{
    static const std::array<VideoPresetRow, 4> rows { {
        { u"hd4K3840x2160"_s, { 3840, 2160 }, u"3840x2160"_s, u"4K HD"_s, u"4K HD (3840\u00D72160)"_s },
        { u"hd1920x1080"_s, { 1920, 1080 }, u"1920x1080"_s, u"1080p HD"_s, u"1080p HD (1920\u00D71080)"_s },
        { u"hd1280x720"_s, { 1280, 720 }, u"1280x720"_s, u"720p HD"_s, u"720p HD (1280\u00D7720)"_s },
        { u"vga640x480"_s, { 640, 480 }, u"640x480"_s, u"VGA"_s, u"VGA (640\u00D7480)"_s },
    } };
    return rows[static_cast<std::size_t>(value)];
}

struct VideoCameraResolutionRow {
    QString rawValue;
    QString label;
    QSizeF size;
};

const VideoCameraResolutionRow& row(VideoCameraResolution value)
{
    static const std::array<VideoCameraResolutionRow, 4> rows { {
        { u"res4K"_s, u"4K HD"_s, { 3840, 2160 } },
        { u"res1080p"_s, u"1080p HD"_s, { 1920, 1080 } },
        { u"res720p"_s, u"720p HD"_s, { 1280, 720 } },
        { u"resVGA"_s, u"VGA"_s, { 640, 480 } },
    } };
    return rows[static_cast<std::size_t>(value)];
}

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

} // namespace

// AspectRatio

QString rawValue(AspectRatio value)
{
    static const std::array<QString, 5> raw { u"ar16x9"_s, u"ar8x5"_s, u"ar4x3"_s, u"ar5x4"_s, u"ar1x1"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<AspectRatio> aspectRatioFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(allAspectRatios, raw, [](AspectRatio value) { return rawValue(value); });
}

QJsonValue toJson(AspectRatio value)
{
    return rawValue(value);
}

AspectRatio aspectRatioFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<AspectRatio>(json, aspectRatioFromRawValue);
}

QSizeF size(AspectRatio value)
{
    return row(value).size;
}

double ratio(AspectRatio value)
{
    const QSizeF s = size(value);
    return s.width() / s.height();
}

QString label(AspectRatio value)
{
    return row(value).label;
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
    return enum_cases::caseWithRawValue(
        allAspectRatios, true, [&exactSize](AspectRatio value) { return sameSize(size(value), exactSize); });
}

// CameraDevice

QString rawValue(CameraDevice value)
{
    static const std::array<QString, 3> raw { u"wideAngleCamera"_s, u"telephotoCamera"_s, u"ultraWideCamera"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<CameraDevice> cameraDeviceFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(allCameraDevices, raw, [](CameraDevice value) { return rawValue(value); });
}

QJsonValue toJson(CameraDevice value)
{
    return rawValue(value);
}

CameraDevice cameraDeviceFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<CameraDevice>(json, cameraDeviceFromRawValue);
}

QString deviceType(CameraDevice value)
{
    static const std::array<QString, 3> types {
        u"builtInWideAngleCamera"_s,
        u"builtInTelephotoCamera"_s,
        u"builtInUltraWideCamera"_s,
    };
    return types[static_cast<std::size_t>(value)];
}

std::optional<CameraDevice> cameraDeviceFromDeviceType(QStringView type)
{
    return enum_cases::caseWithRawValue(allCameraDevices, type, [](CameraDevice value) { return deviceType(value); });
}

// CameraPosition

QString rawValue(CameraPosition value)
{
    return value == CameraPosition::front ? u"front"_s : u"back"_s;
}

std::optional<CameraPosition> cameraPositionFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(allCameraPositions, raw, [](CameraPosition value) { return rawValue(value); });
}

QJsonValue toJson(CameraPosition value)
{
    return rawValue(value);
}

CameraPosition cameraPositionFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<CameraPosition>(json, cameraPositionFromRawValue);
}

std::int64_t index(CameraPosition value)
{
    return enum_cases::positionOf(allCameraPositions, value);
}

std::optional<CameraPosition> cameraPositionFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allCameraPositions, index);
}

CaptureDevicePosition position(CameraPosition value)
{
    return value == CameraPosition::front ? CaptureDevicePosition::front : CaptureDevicePosition::back;
}

std::optional<CameraPosition> cameraPositionFromPosition(CaptureDevicePosition devicePosition)
{
    return enum_cases::caseWithRawValue(
        allCameraPositions, devicePosition, [](CameraPosition value) { return position(value); });
}

// CaptureType

QString rawValue(CaptureType value)
{
    static const std::array<QString, 3> raw { u"video"_s, u"image"_s, u"gif"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<CaptureType> captureTypeFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(allCaptureTypes, raw, [](CaptureType value) { return rawValue(value); });
}

QJsonValue toJson(CaptureType value)
{
    return rawValue(value);
}

CaptureType captureTypeFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<CaptureType>(json, captureTypeFromRawValue);
}

std::int64_t index(CaptureType value)
{
    return enum_cases::positionOf(allCaptureTypes, value);
}

std::optional<CaptureType> captureTypeFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allCaptureTypes, index);
}

// Orientation

QString rawValue(Orientation value)
{
    return value == Orientation::landscape ? u"landscape"_s : u"portrait"_s;
}

std::optional<Orientation> orientationFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(allOrientations, raw, [](Orientation value) { return rawValue(value); });
}

QJsonValue toJson(Orientation value)
{
    return rawValue(value);
}

Orientation orientationFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<Orientation>(json, orientationFromRawValue);
}

std::int64_t index(Orientation value)
{
    return enum_cases::positionOf(allOrientations, value);
}

std::optional<Orientation> orientationFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allOrientations, index);
}

QString shortLabel(Orientation value)
{
    return value == Orientation::landscape ? u"Landscape"_s : u"Portrait"_s;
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

QString rawValue(VideoCameraResolution value)
{
    return row(value).rawValue;
}

std::optional<VideoCameraResolution> videoCameraResolutionFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allVideoCameraResolutions, raw, [](VideoCameraResolution value) { return rawValue(value); });
}

QJsonValue toJson(VideoCameraResolution value)
{
    return rawValue(value);
}

VideoCameraResolution videoCameraResolutionFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<VideoCameraResolution>(json, videoCameraResolutionFromRawValue);
}

QString label(VideoCameraResolution value)
{
    return row(value).label;
}

QString toString(VideoCameraResolution value)
{
    return label(value);
}

QSizeF size(VideoCameraResolution value)
{
    return row(value).size;
}

// VideoPreset

QString rawValue(VideoPreset value)
{
    return row(value).rawValue;
}

std::optional<VideoPreset> videoPresetFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(allVideoPresets, raw, [](VideoPreset value) { return rawValue(value); });
}

QSizeF size(VideoPreset value)
{
    return row(value).size;
}

QString sessionPreset(VideoPreset value)
{
    return row(value).sessionPreset;
}

std::optional<VideoPreset> videoPresetFromSessionPreset(QStringView preset)
{
    return enum_cases::caseWithRawValue(
        allVideoPresets, preset, [](VideoPreset value) { return sessionPreset(value); });
}

std::optional<VideoPreset> videoPresetFromSize(const QSizeF& exactSize)
{
    return enum_cases::caseWithRawValue(
        allVideoPresets, true, [&exactSize](VideoPreset value) { return sameSize(size(value), exactSize); });
}

QString shortLabel(VideoPreset value)
{
    return row(value).shortLabel;
}

QString longLabel(VideoPreset value)
{
    return row(value).longLabel;
}

QString toString(VideoPreset value)
{
    return longLabel(value);
}

} // namespace model
