#include <Model/ExportFormat.hpp>
#include <Model/JsonDecoding.hpp>
#include <Model/LabelProvider.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using namespace Qt::StringLiterals;

struct VideoFileFormatRow {
    VideoFileFormat format;
    QString raw;
    QString shortLabel;
    QString longLabel;
    QString extension;
    MovieFileType fileType;
    VideoCodecType codec;
};

TEST(ExportFormat, VideoFileFormatTable)
{
    const std::array<VideoFileFormatRow, 4> rows { {
        { VideoFileFormat::mov, u"mov"_s, u"MOV"_s, u"H.264 (.mov)"_s, u"mov"_s, MovieFileType::quickTimeMovie,
            VideoCodecType::h264 },
        { VideoFileFormat::mp4, u"mp4"_s, u"MP4"_s, u"H.264 (.mp4)"_s, u"mp4"_s, MovieFileType::mpeg4,
            VideoCodecType::h264 },
        { VideoFileFormat::hevc, u"hevc"_s, u"HEVC"_s, u"HEVC (.mov)"_s, u"mov"_s, MovieFileType::quickTimeMovie,
            VideoCodecType::hevc },
        { VideoFileFormat::hevcWithAlpha, u"hevcWithAlpha"_s, u"ProRes 4444 + transparency"_s,
            u"ProRes 4444 with transparency (.mov)"_s, u"mov"_s, MovieFileType::quickTimeMovie,
            VideoCodecType::hevcWithAlpha },
    } };
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const VideoFileFormatRow& row = rows[position];
        SCOPED_TRACE(row.raw.toStdString());
        EXPECT_EQ(allVideoFileFormats[position], row.format);
        EXPECT_EQ(rawValue(row.format), row.raw);
        EXPECT_EQ(videoFileFormatFromRawValue(row.raw), row.format);
        EXPECT_EQ(toJson(row.format), QJsonValue(row.raw));
        EXPECT_EQ(videoFileFormatFromJson(QJsonValue(row.raw)), row.format);
        EXPECT_EQ(index(row.format), static_cast<std::int64_t>(position));
        EXPECT_EQ(videoFileFormatFromIndex(static_cast<std::int64_t>(position)), row.format);
        EXPECT_EQ(shortLabel(row.format), row.shortLabel);
        EXPECT_EQ(EnumLabelProvider(row.format).longLabel(), row.longLabel);
        EXPECT_EQ(fileExtension(row.format), row.extension);
        EXPECT_EQ(fileType(row.format), row.fileType);
        EXPECT_EQ(codecType(row.format), row.codec);
    }
    EXPECT_EQ(videoFileFormatFromIndex(4), std::nullopt);
    EXPECT_EQ(videoFileFormatFromIndex(-1), std::nullopt);
    EXPECT_EQ(videoFileFormatFromRawValue(std::nullopt), std::nullopt);
    EXPECT_EQ(videoFileFormatFromRawValue(u"MOV"_s), std::nullopt);
}

TEST(ExportFormat, ImageFormats)
{
    const std::array<std::pair<QString, QString>, 3> rows { {
        { u"heic"_s, u"HEIF"_s },
        { u"jpeg"_s, u"JPEG"_s },
        { u"png"_s, u"PNG"_s },
    } };
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const ImageFormat format = allImageFormats[position];
        EXPECT_EQ(rawValue(format), rows[position].first);
        EXPECT_EQ(label(format), rows[position].second);
        EXPECT_EQ(imageFormatFromRawValue(rows[position].first), format);
        EXPECT_EQ(imageFormatFromJson(toJson(format)), format);
        EXPECT_EQ(imageFormatFromIndex(index(format)), format);
    }
    EXPECT_EQ(toJson(ImageFormat::heic), QJsonValue(u"heic"_s));
    EXPECT_EQ(imageFormatFromIndex(3), std::nullopt);
    EXPECT_EQ(imageFormatFromRawValue(std::nullopt), std::nullopt);
    EXPECT_EQ(imageFormatFromRawValue(u"HEIF"_s), std::nullopt);
}

TEST(ExportFormat, GifDimensions)
{
    const std::array<std::int64_t, 4> raw { 1200, 960, 800, 640 };
    for (std::size_t position = 0; position < raw.size(); ++position) {
        EXPECT_EQ(rawValue(allGifDimensions[position]), raw[position]);
        EXPECT_EQ(gifDimensionFromRawValue(raw[position]), allGifDimensions[position]);
    }
    EXPECT_EQ(gifDimensionFromRawValue(1000), std::nullopt);
}

TEST(ExportFormat, GifFrameRates)
{
    const std::array<std::pair<std::int64_t, QString>, 12> rows { {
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
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const GifFrameRate rate = allGifFrameRates[position];
        EXPECT_EQ(rawValue(rate), rows[position].first);
        EXPECT_EQ(label(rate), rows[position].second);
        EXPECT_EQ(index(rate), static_cast<std::int64_t>(position));
        EXPECT_EQ(gifFrameRateFromIndex(static_cast<std::int64_t>(position)), rate);
        EXPECT_EQ(gifFrameRateFromRawValue(rows[position].first), rate);
        EXPECT_EQ(gifFrameRateFromJson(toJson(rate)), rate);
    }
    EXPECT_EQ(gifFrameRateFromRawValue(7), std::nullopt);
    EXPECT_EQ(gifFrameRateFromRawValue(33), GifFrameRate::cs33);
    EXPECT_EQ(gifFrameRateFromIndex(12), std::nullopt);
    EXPECT_EQ(toJson(GifFrameRate::cs8), QJsonValue(8));
    EXPECT_EQ(defaultGifFrameRate, GifFrameRate::cs8);
}

TEST(ExportFormat, GifFrameRateJsonMustNameARate)
{
    const std::array<std::pair<QJsonValue, JsonDecodingError>, 4> cases { {
        { QJsonValue(7), JsonDecodingError::dataCorrupted },
        { QJsonValue(8.5), JsonDecodingError::dataCorrupted },
        { QJsonValue(u"8"_s), JsonDecodingError::typeMismatch },
        { QJsonValue(), JsonDecodingError::typeMismatch },
    } };
    for (const auto& [json, expected] : cases) {
        try {
            (void)gifFrameRateFromJson(json);
            ADD_FAILURE() << "decoded " << json.toVariant().toString().toStdString();
        } catch (const JsonDecodingException& error) {
            EXPECT_EQ(error.code(), expected);
        }
    }
}

} // namespace
} // namespace model
