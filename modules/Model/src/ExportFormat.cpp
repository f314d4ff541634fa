#include <Model/ExportFormat.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

using namespace Qt::StringLiterals;

struct VideoFileFormatRow {
    QString rawValue;
    QString shortLabel;
    QString longLabel;
    QString fileExtension;
    MovieFileType fileType;
    VideoCodecType codecType;
};

const VideoFileFormatRow& row(VideoFileFormat value)
{
    static const std::array<VideoFileFormatRow, 4> rows { {
        { u"mov"_s, u"MOV"_s, u"H.264 (.mov)"_s, u"mov"_s, MovieFileType::quickTimeMovie, VideoCodecType::h264 },
        { u"mp4"_s, u"MP4"_s, u"H.264 (.mp4)"_s, u"mp4"_s, MovieFileType::mpeg4, VideoCodecType::h264 },
        { u"hevc"_s, u"HEVC"_s, u"HEVC (.mov)"_s, u"mov"_s, MovieFileType::quickTimeMovie, VideoCodecType::hevc },
        { u"hevcWithAlpha"_s, u"ProRes 4444 + transparency"_s, u"ProRes 4444 with transparency (.mov)"_s, u"mov"_s,
            MovieFileType::quickTimeMovie, VideoCodecType::hevcWithAlpha },
    } };
    return rows[static_cast<std::size_t>(value)];
}

struct GifFrameRateRow {
    std::int64_t rawValue;
    QString label;
};

// The labels are a fixed table, rounded by hand.
const GifFrameRateRow& row(GifFrameRate value)
{
    static const std::array<GifFrameRateRow, 12> rows { {
        { 4, u"25 fps"_s },
        { 5, u"20 fps"_s },
        { 6, u"16.7 fps"_s },
        { 8, u"12.5 fps"_s },
        { 10, u"10 fps"_s },
        { 12, u"8.3 fps"_s },
        { 16, u"6.3 fps"_s },
        { 20, u"5 fps"_s },
        { 25, u"4 fps"_s },
        { 33, u"3 fps"_s },
        { 50, u"2 fps"_s },
        { 100, u"1 fps"_s },
    } };
    return rows[static_cast<std::size_t>(value)];
}

} // namespace

// VideoFileFormat

QString rawValue(VideoFileFormat value)
{
    return row(value).rawValue;
}

std::optional<VideoFileFormat> videoFileFormatFromRawValue(const std::optional<QString>& raw)
{
    if (!raw) {
        return std::nullopt;
    }
    return enum_cases::caseWithRawValue(
        allVideoFileFormats, *raw, [](VideoFileFormat value) { return rawValue(value); });
}

QJsonValue toJson(VideoFileFormat value)
{
    return rawValue(value);
}

VideoFileFormat videoFileFormatFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<VideoFileFormat>(
        json, [](QStringView raw) { return videoFileFormatFromRawValue(raw.toString()); });
}

std::int64_t index(VideoFileFormat value)
{
    return enum_cases::positionOf(allVideoFileFormats, value);
}

std::optional<VideoFileFormat> videoFileFormatFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allVideoFileFormats, index);
}

QString shortLabel(VideoFileFormat value)
{
    return row(value).shortLabel;
}

QString longLabel(VideoFileFormat value)
{
    return row(value).longLabel;
}

QString fileExtension(VideoFileFormat value)
{
    return row(value).fileExtension;
}

MovieFileType fileType(VideoFileFormat value)
{
    return row(value).fileType;
}

VideoCodecType codecType(VideoFileFormat value)
{
    return row(value).codecType;
}

// ImageFormat

QString rawValue(ImageFormat value)
{
    static const std::array<QString, 3> raw { u"heic"_s, u"jpeg"_s, u"png"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<ImageFormat> imageFormatFromRawValue(const std::optional<QString>& raw)
{
    if (!raw) {
        return std::nullopt;
    }
    return enum_cases::caseWithRawValue(allImageFormats, *raw, [](ImageFormat value) { return rawValue(value); });
}

QJsonValue toJson(ImageFormat value)
{
    return rawValue(value);
}

ImageFormat imageFormatFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<ImageFormat>(
        json, [](QStringView raw) { return imageFormatFromRawValue(raw.toString()); });
}

std::int64_t index(ImageFormat value)
{
    return enum_cases::positionOf(allImageFormats, value);
}

std::optional<ImageFormat> imageFormatFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allImageFormats, index);
}

QString label(ImageFormat value)
{
    static const std::array<QString, 3> labels { u"HEIF"_s, u"JPEG"_s, u"PNG"_s };
    return labels[static_cast<std::size_t>(value)];
}

// GifDimension

std::int64_t rawValue(GifDimension value)
{
    static constexpr std::array<std::int64_t, 4> raw { 1200, 960, 800, 640 };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<GifDimension> gifDimensionFromRawValue(std::int64_t raw)
{
    return enum_cases::caseWithRawValue(allGifDimensions, raw, [](GifDimension value) { return rawValue(value); });
}

// GifFrameRate

std::int64_t rawValue(GifFrameRate value)
{
    return row(value).rawValue;
}

std::optional<GifFrameRate> gifFrameRateFromRawValue(std::int64_t raw)
{
    return enum_cases::caseWithRawValue(allGifFrameRates, raw, [](GifFrameRate value) { return rawValue(value); });
}

QJsonValue toJson(GifFrameRate value)
{
    return static_cast<qint64>(rawValue(value));
}

GifFrameRate gifFrameRateFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonInteger<GifFrameRate>(json, gifFrameRateFromRawValue);
}

std::int64_t index(GifFrameRate value)
{
    return enum_cases::positionOf(allGifFrameRates, value);
}

std::optional<GifFrameRate> gifFrameRateFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allGifFrameRates, index);
}

QString label(GifFrameRate value)
{
    return row(value).label;
}

} // namespace model
