#include <Model/ExportFormat.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

struct VideoFileFormatColumns {
    QStringView shortLabel;
    QStringView longLabel;
    QStringView fileExtension;
    MovieFileType fileType;
    VideoCodecType codecType;
};

constexpr auto videoFileFormatCases = enum_cases::caseTable<VideoFileFormat, VideoFileFormatColumns>("VideoFileFormat",
    {
        PLUMO_ENUM_CASE(VideoFileFormat, mov,
            { u"MOV", u"H.264 (.mov)", u"mov", MovieFileType::quickTimeMovie, VideoCodecType::h264 }),
        PLUMO_ENUM_CASE(
            VideoFileFormat, mp4, { u"MP4", u"H.264 (.mp4)", u"mp4", MovieFileType::mpeg4, VideoCodecType::h264 }),
        PLUMO_ENUM_CASE(VideoFileFormat, hevc,
            { u"HEVC", u"HEVC (.mov)", u"mov", MovieFileType::quickTimeMovie, VideoCodecType::hevc }),
        PLUMO_ENUM_CASE(VideoFileFormat, hevcWithAlpha,
            { u"ProRes 4444 + transparency", u"ProRes 4444 with transparency (.mov)", u"mov",
                MovieFileType::quickTimeMovie, VideoCodecType::hevcWithAlpha }),
    });
static_assert(
    videoFileFormatCases.isInDeclaredOrder() && enum_cases::listsInOrder(videoFileFormatCases, allVideoFileFormats));

struct ImageFormatColumns {
    QStringView label;
};

constexpr auto imageFormatCases = enum_cases::caseTable<ImageFormat, ImageFormatColumns>("ImageFormat",
    {
        PLUMO_ENUM_CASE(ImageFormat, heic, { u"HEIF" }),
        PLUMO_ENUM_CASE(ImageFormat, jpeg, { u"JPEG" }),
        PLUMO_ENUM_CASE(ImageFormat, png, { u"PNG" }),
    });
static_assert(imageFormatCases.isInDeclaredOrder() && enum_cases::listsInOrder(imageFormatCases, allImageFormats));

constexpr auto gifDimensionCases = enum_cases::caseTable<GifDimension, enum_cases::IntegerRawValue>("GifDimension",
    {
        PLUMO_ENUM_CASE(GifDimension, highest, { 1200 }),
        PLUMO_ENUM_CASE(GifDimension, high, { 960 }),
        PLUMO_ENUM_CASE(GifDimension, medium, { 800 }),
        PLUMO_ENUM_CASE(GifDimension, low, { 640 }),
    });
static_assert(gifDimensionCases.isInDeclaredOrder() && enum_cases::listsInOrder(gifDimensionCases, allGifDimensions));

struct GifFrameRateColumns {
    std::int64_t rawValue;
    QStringView label;
};

// The labels are a fixed table, rounded by hand.
constexpr auto gifFrameRateCases = enum_cases::caseTable<GifFrameRate, GifFrameRateColumns>("GifFrameRate",
    {
        PLUMO_ENUM_CASE(GifFrameRate, cs4, { 4, u"25 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs5, { 5, u"20 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs6, { 6, u"16.7 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs8, { 8, u"12.5 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs10, { 10, u"10 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs12, { 12, u"8.3 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs16, { 16, u"6.3 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs20, { 20, u"5 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs25, { 25, u"4 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs33, { 33, u"3 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs50, { 50, u"2 fps" }),
        PLUMO_ENUM_CASE(GifFrameRate, cs100, { 100, u"1 fps" }),
    });
static_assert(gifFrameRateCases.isInDeclaredOrder() && enum_cases::listsInOrder(gifFrameRateCases, allGifFrameRates));

// The case named by an optional text; an absent text names none.
template <typename Table>
auto withOptionalName(const Table& table, const std::optional<QString>& raw)
    -> decltype(enum_cases::withName(table, QStringView()))
{
    if (!raw) {
        return std::nullopt;
    }
    return enum_cases::withName(table, *raw);
}

} // namespace

// VideoFileFormat

QString rawValue(VideoFileFormat value)
{
    return enum_cases::nameText(videoFileFormatCases, value);
}

std::optional<VideoFileFormat> videoFileFormatFromRawValue(const std::optional<QString>& raw)
{
    return withOptionalName(videoFileFormatCases, raw);
}

PLUMO_DEFINE_TEXT_JSON(VideoFileFormat, videoFileFormat)
PLUMO_DEFINE_POSITION(VideoFileFormat, videoFileFormat, videoFileFormatCases)

QString shortLabel(VideoFileFormat value)
{
    return videoFileFormatCases.columns(value).shortLabel.toString();
}

QString longLabel(VideoFileFormat value)
{
    return videoFileFormatCases.columns(value).longLabel.toString();
}

QString fileExtension(VideoFileFormat value)
{
    return videoFileFormatCases.columns(value).fileExtension.toString();
}

MovieFileType fileType(VideoFileFormat value)
{
    return videoFileFormatCases.columns(value).fileType;
}

VideoCodecType codecType(VideoFileFormat value)
{
    return videoFileFormatCases.columns(value).codecType;
}

// ImageFormat

QString rawValue(ImageFormat value)
{
    return enum_cases::nameText(imageFormatCases, value);
}

std::optional<ImageFormat> imageFormatFromRawValue(const std::optional<QString>& raw)
{
    return withOptionalName(imageFormatCases, raw);
}

PLUMO_DEFINE_TEXT_JSON(ImageFormat, imageFormat)
PLUMO_DEFINE_POSITION(ImageFormat, imageFormat, imageFormatCases)

QString label(ImageFormat value)
{
    return imageFormatCases.columns(value).label.toString();
}

// GifDimension

PLUMO_DEFINE_INTEGER_RAW_VALUE(GifDimension, gifDimension, gifDimensionCases)

// GifFrameRate

PLUMO_DEFINE_INTEGER_RAW_VALUE(GifFrameRate, gifFrameRate, gifFrameRateCases)
PLUMO_DEFINE_INTEGER_JSON(GifFrameRate, gifFrameRate)
PLUMO_DEFINE_POSITION(GifFrameRate, gifFrameRate, gifFrameRateCases)

QString label(GifFrameRate value)
{
    return gifFrameRateCases.columns(value).label.toString();
}

} // namespace model
