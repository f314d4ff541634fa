#include <Record/MovieExportFormat.hpp>

#include <gtest/gtest.h>

namespace record {
namespace {

using platform::media::MovieContainer;
using platform::media::VideoCodec;

TEST(MovieExportFormatTest, EachProjectFormatHasItsPresetContainerCodecAndExtension)
{
    struct Case {
        model::VideoFileFormat format;
        MovieExportFormat expected;
    };
    const Case cases[] = {
        { model::VideoFileFormat::mov, { ExportPreset::highestQuality, MovieContainer::mov, VideoCodec::h264, "mov" } },
        { model::VideoFileFormat::mp4, { ExportPreset::highestQuality, MovieContainer::mp4, VideoCodec::h264, "mp4" } },
        { model::VideoFileFormat::hevc,
            { ExportPreset::highestQuality, MovieContainer::mov, VideoCodec::hevc, "mov" } },
        { model::VideoFileFormat::hevcWithAlpha,
            { ExportPreset::highestQualityWithAlpha, MovieContainer::mov, VideoCodec::prores4444, "mov" } },
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(movieExportFormat(format), expected) << model::rawValue(format).toStdString();
    }
}

} // namespace
} // namespace record
