#include "AppSettingsTestSupport.hpp"

#include <AppSettings/ExportCapabilities.hpp>

#include <Model/CompositionDocument.hpp>

#include <gtest/gtest.h>

namespace app_settings {
namespace {

using namespace model;

CompositionDocument project(
    CaptureType captureType, std::optional<VideoFileFormat> videoFormat, std::optional<ImageFormat> imageFormat)
{
    return CompositionDocument(Composition(QRectF(-512, -288, 1024, 576), {}, QUuid::createUuid()), AspectRatio::ar16x9,
        CameraDevice::wideAngleCamera, CameraPosition::front, captureType, std::nullopt, defaultGifFrameRate,
        imageFormat, std::nullopt, false, false, 10, Orientation::landscape, OutputResolution::medium, 0, std::nullopt,
        0, std::nullopt, std::nullopt, std::nullopt, videoFormat, QPointF(), 1);
}

TEST(ExportCapabilities, TransparencyByFormat)
{
    testing::SettingsFixture fixture;
    const auto settings = fixture.start();
    settings->setVideoFileFormat(VideoFileFormat::hevcWithAlpha);
    settings->setImageFormat(ImageFormat::jpeg);
    struct Case {
        const char* name;
        CompositionDocument document;
        bool expected;
    };
    const Case cases[] = {
        { "video, application default with alpha", project(CaptureType::video, std::nullopt, std::nullopt), true },
        { "video, own hevc", project(CaptureType::video, VideoFileFormat::hevc, std::nullopt), false },
        { "video, own mov", project(CaptureType::video, VideoFileFormat::mov, std::nullopt), false },
        { "image, application default jpeg", project(CaptureType::image, std::nullopt, std::nullopt), false },
        { "image, own png", project(CaptureType::image, std::nullopt, ImageFormat::png), true },
        { "image, own heic", project(CaptureType::image, std::nullopt, ImageFormat::heic), true },
        { "gif", project(CaptureType::gif, VideoFileFormat::hevcWithAlpha, ImageFormat::png), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportSupportsTransparency(c.document, *settings), c.expected) << c.name;
    }
}

TEST(ExportCapabilities, TheInstalledFFmpegOffersHevc)
{
    // The bootstrap installs FFmpeg with libx265.
    EXPECT_TRUE(isHEVCExportPresetAvailable());
}

} // namespace
} // namespace app_settings
