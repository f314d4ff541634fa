#include "AppSettingsTestSupport.hpp"

#include <AppSettings/SettingsOptionLabels.hpp>

#include <Model/CompositionDocument.hpp>

#include <gtest/gtest.h>

namespace app_settings {
namespace {

using namespace model;
using project_settings::CameraDevices;
using project_settings::ProjectSettings;

ProjectSettings settings(CaptureType captureType, std::optional<AspectRatio> aspectRatio, Orientation orientation,
    OutputResolution resolution)
{
    return ProjectSettings(aspectRatio, CameraDevice::wideAngleCamera, CameraPosition::front, captureType, orientation,
        resolution, std::nullopt);
}

const CameraDevices noCameras;

TEST(SettingsOptionLabels, OutputResolutionLabelCarriesTheSize)
{
    struct Case {
        ProjectSettings project;
        const char* shortLabel;
        const char* longLabel;
    };
    const Case cases[] = {
        { settings(CaptureType::video, AspectRatio::ar16x9, Orientation::landscape, OutputResolution::high), "High",
            "High (1920×1080)" },
        { settings(CaptureType::video, AspectRatio::ar16x9, Orientation::portrait, OutputResolution::high), "High",
            "High (1080×1920)" },
        { settings(CaptureType::gif, AspectRatio::ar4x3, Orientation::landscape, OutputResolution::highest), "Highest",
            "Highest (1200×900)" },
        { settings(CaptureType::gif, std::nullopt, Orientation::landscape, OutputResolution::highest), "Highest",
            "Highest" },
        { settings(CaptureType::image, AspectRatio::ar4x3, Orientation::landscape, OutputResolution::low), "Low",
            "Low (960×720)" },
    };
    for (const Case& c : cases) {
        const OutputResolutionLabel label = outputResolutionLabel(c.project, noCameras);
        EXPECT_EQ(label.shortLabel(), QString::fromUtf8(c.shortLabel));
        EXPECT_EQ(label.longLabel(), QString::fromUtf8(c.longLabel));
        EXPECT_EQ(label.outputResolution(), c.project.outputResolution());
    }
}

TEST(SettingsOptionLabels, LabelsCompareByResolutionOnly)
{
    EXPECT_EQ(OutputResolutionLabel(OutputResolution::high, "a", "b"),
        OutputResolutionLabel(OutputResolution::high, "c", "d"));
    EXPECT_NE(OutputResolutionLabel(OutputResolution::high, "a", "b"),
        OutputResolutionLabel(OutputResolution::low, "a", "b"));
}

TEST(SettingsOptionLabels, FourLabelsWithTheProvidersSelected)
{
    const auto labels = outputResolutionLabels(
        settings(CaptureType::video, AspectRatio::ar16x9, Orientation::landscape, OutputResolution::medium), noCameras);
    ASSERT_EQ(labels.labels.size(), 4u);
    const char* expected[] = { "Highest (1920×1080)", "High (1920×1080)", "Medium (1280×720)", "Low (854×480)" };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(labels.labels[i].outputResolution(), allOutputResolutions[i]);
        EXPECT_EQ(labels.labels[i].longLabel(), QString::fromUtf8(expected[i]));
    }
    ASSERT_TRUE(labels.selected);
    EXPECT_EQ(labels.selected->outputResolution(), OutputResolution::medium);
    EXPECT_EQ(labels.selected->longLabel(), "Medium (1280×720)");
}

TEST(SettingsOptionLabels, AChooserListsEachSizeOnceKeepingTheSelectedResolution)
{
    struct Case {
        const char* name;
        ProjectSettings project;
        std::vector<const char*> shown;
    };
    // Without a 4K camera Highest and High both give 1920×1080.
    const std::vector<Case> cases {
        { "medium selected", settings(CaptureType::video, AspectRatio::ar16x9, Orientation::landscape,
              OutputResolution::medium), { "Highest (1920×1080)", "Medium (1280×720)", "Low (854×480)" } },
        { "high selected", settings(CaptureType::video, AspectRatio::ar16x9, Orientation::landscape,
              OutputResolution::high), { "High (1920×1080)", "Medium (1280×720)", "Low (854×480)" } },
        { "no sizes", settings(CaptureType::gif, std::nullopt, Orientation::landscape, OutputResolution::high),
            { "Highest", "High", "Medium", "Low" } },
    };
    for (const Case& c : cases) {
        const auto shown = distinctOutputResolutionLabels(outputResolutionLabels(c.project, noCameras));
        ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].longLabel(), QString::fromUtf8(c.shown[i])) << c.name;
        }
    }
}

TEST(SettingsOptionLabels, AutomaticGifLabelsHaveNoSizeEvenForADocument)
{
    const CompositionDocument document(Composition(QRectF(-512, -288, 1024, 576), {}, QUuid::createUuid()),
        std::nullopt, CameraDevice::wideAngleCamera, CameraPosition::front, CaptureType::gif, std::nullopt,
        defaultGifFrameRate, std::nullopt, std::nullopt, false, false, 10, Orientation::landscape,
        OutputResolution::highest, 0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        QPointF(), 1);
    const project_settings::CompositionDocumentSettings provider(document);
    EXPECT_EQ(outputResolutionLabel(provider, noCameras).longLabel(), "Highest (1200×675)");
    const auto labels = outputResolutionLabels(provider, noCameras);
    for (const auto& label : labels.labels) {
        EXPECT_EQ(label.longLabel(), label.shortLabel());
    }
    EXPECT_EQ(labels.selected->shortLabel(), "Highest");
}

TEST(SettingsOptionLabels, AspectRatioOptions)
{
    const char* raw[] = { "ar16x9", "ar8x5", "ar4x3", "ar5x4", "ar1x1", "sameAsCamera" };
    const char* shortLabels[] = { "16:9", "8:5", "4:3", "5:4", "1:1", "Automatic" };
    for (std::size_t i = 0; i < allAspectRatioOptions.size(); ++i) {
        const AspectRatioOption option = allAspectRatioOptions[i];
        EXPECT_EQ(rawValue(option), raw[i]);
        EXPECT_EQ(aspectRatioOptionFromRawValue(QString(raw[i])), option);
        EXPECT_EQ(shortLabel(option), shortLabels[i]);
        EXPECT_EQ(aspectRatioOption(aspectRatio(option)), option);
    }
    EXPECT_EQ(longLabel(AspectRatioOption::ar4x3), "4:3");
    EXPECT_EQ(longLabel(AspectRatioOption::sameAsCamera), "Automatic (use camera aspect ratio)");
    EXPECT_EQ(aspectRatio(AspectRatioOption::sameAsCamera), std::nullopt);
    EXPECT_EQ(aspectRatio(AspectRatioOption::ar8x5), AspectRatio::ar8x5);
    EXPECT_EQ(aspectRatioOptionFromRawValue(u"SameAsCamera"), std::nullopt);
    EXPECT_EQ(aspectRatioOptionFromRawValue(u""), std::nullopt);
    const EnumLabelProvider<AspectRatioOption> provider(AspectRatioOption::sameAsCamera);
    EXPECT_EQ(provider.shortLabel(), "Automatic");
}

TEST(SettingsOptionLabels, VideoCameraResolutionOptions)
{
    const char* raw[] = { "res4K", "res1080p", "res720p", "resVGA", "sameAsOutputResolution" };
    const char* longLabels[] = { "4K HD (3840×2160)", "1080p HD (1920×1080)", "720p HD (1280×720)", "VGA (640×480)",
        "Automatic (use output resolution)" };
    const char* shortLabels[] = { "4K HD", "1080p HD", "720p HD", "VGA", "Automatic" };
    for (std::size_t i = 0; i < allVideoCameraResolutionOptions.size(); ++i) {
        const VideoCameraResolutionOption option = allVideoCameraResolutionOptions[i];
        EXPECT_EQ(rawValue(option), raw[i]);
        EXPECT_EQ(videoCameraResolutionOptionFromRawValue(QString(raw[i])), option);
        EXPECT_EQ(shortLabel(option), QString::fromUtf8(shortLabels[i]));
        EXPECT_EQ(longLabel(option), QString::fromUtf8(longLabels[i]));
        EXPECT_EQ(videoCameraResolutionOption(videoCameraResolution(option)), option);
    }
    EXPECT_EQ(longLabel(VideoCameraResolutionOption::resVGA).at(8), QChar(0x00D7));
    EXPECT_EQ(videoCameraResolutionOptionFromRawValue(u"res4k"), std::nullopt);
}

TEST(SettingsOptionLabels, ACameraIsOfferedTheResolutionsItCanDeliverAndAutomatic)
{
    using Option = VideoCameraResolutionOption;
    const auto camera = [](std::vector<QSize> sizes) {
        return project_settings::CaptureDevice("c", "c", CameraDevice::wideAngleCamera, CaptureDevicePosition::front,
            std::move(sizes));
    };
    EXPECT_EQ(supportedVideoCameraResolutionOptions(camera({ QSize(3840, 2160) })),
        (std::vector<Option> { Option::res4K, Option::res1080p, Option::res720p, Option::resVGA,
            Option::sameAsOutputResolution }));
    EXPECT_EQ(supportedVideoCameraResolutionOptions(camera({ QSize(1280, 720) })),
        (std::vector<Option> { Option::res720p, Option::resVGA, Option::sameAsOutputResolution }));
    EXPECT_EQ(supportedVideoCameraResolutionOptions(camera({})), (std::vector<Option> { Option::sameAsOutputResolution }));
}

} // namespace
} // namespace app_settings
