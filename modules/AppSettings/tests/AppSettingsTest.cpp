#include "AppSettingsTestSupport.hpp"

#include <Common/ColorPaletteSerializer.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace app_settings {
namespace {

using namespace model;
using testing::SettingsFixture;

TEST(AppSettings, VersionBookkeeping)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> bundle;
        bool firstUse;
        bool newVersion;
        QString appVersion;
        std::optional<QString> storedAfter;
    };
    const Case cases[] = {
        { "first start", std::nullopt, "2.5", true, true, "2.5", "2.5" },
        { "same version", "2.5", "2.5", false, false, "2.5", "2.5" },
        { "update", "2.4", "2.5", false, true, "2.5", "2.5" },
        { "no bundle version", "2.5", std::nullopt, false, true, "0.0.0", "0.0.0" },
        { "neither", std::nullopt, std::nullopt, true, false, "0.0.0", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture fixture;
        if (c.stored) {
            fixture.defaults().setString("appVersion", *c.stored);
        }
        const auto settings = fixture.start(c.bundle);
        EXPECT_EQ(settings->isFirstUse(), c.firstUse);
        EXPECT_EQ(settings->isNewAppVersion(), c.newVersion);
        EXPECT_EQ(settings->appVersion(), c.appVersion);
        EXPECT_EQ(fixture.defaults().string("appVersion"), c.storedAfter);
    }
}

TEST(AppSettings, EmptyDefaultsGiveTheDefaultSettings)
{
    SettingsFixture fixture;
    const auto settings = fixture.start();
    EXPECT_FALSE(settings->analyticsPermitted());
    EXPECT_FALSE(settings->analyticsPermissionRequested());
    EXPECT_FALSE(settings->advancedDrawingToolsEnabled());
    EXPECT_EQ(settings->colorChooserTab(), common::ColorChooserTab::palette);
    EXPECT_EQ(settings->composerCapability(), ComposerCapability::basic);
    EXPECT_EQ(settings->composerUIStyle(), ComposerUIStyle::simple);
    EXPECT_EQ(settings->imageFormat(), ImageFormat::png);
    EXPECT_EQ(settings->imageQuality(), 0.8);
    EXPECT_TRUE(settings->isChromaEnabledByDefault());
    EXPECT_FALSE(settings->isDemoMode());
    EXPECT_FALSE(settings->isPersonMaskingForVideoEnabled());
    EXPECT_EQ(settings->pathingPermission(), PathingPermission::animationAndText);
    EXPECT_EQ(settings->videoFileFormat(), VideoFileFormat::mov);
    EXPECT_EQ(settings->aspectRatio(), std::nullopt);
    EXPECT_EQ(settings->cameraDevice(), CameraDevice::wideAngleCamera);
    EXPECT_EQ(settings->cameraPosition(), CameraPosition::front);
    EXPECT_EQ(settings->captureType(), CaptureType::video);
    EXPECT_EQ(settings->orientation(), Orientation::landscape);
    EXPECT_EQ(settings->outputResolution(), OutputResolution::medium);
    EXPECT_EQ(settings->videoCameraResolution(), std::nullopt);
    EXPECT_EQ(settings->userPalette(), common::defaultUserPalette());
    EXPECT_FALSE(settings->hidePropLibrary());

    using T = ComposableElementType;
    const std::pair<T, std::optional<std::int64_t>> durations[] = { { T::cameraElement, 3600 },
        { T::composition, std::nullopt }, { T::drawingSequence, 5 }, { T::imageElement, 5 },
        { T::videoElement, std::nullopt }, { T::textElement, 5 }, { T::pdfElement, 3600 } };
    for (const auto& [type, seconds] : durations) {
        EXPECT_EQ(settings->defaultDuration(type), seconds) << rawValue(type).toStdString();
    }
}

TEST(AppSettings, LegacyVideoResolutionIsMigrated)
{
    struct Case {
        const char* stored;
        const char* outputResolution;
        const char* aspectRatio;
    };
    const Case cases[] = {
        { "res3940x2160", "highest", "ar16x9" },
        { "res1920x1080", "high", "ar16x9" },
        { "res1280x720", "medium", "ar16x9" },
        { "res640x480", "low", "ar4x3" },
        { "res3840x2160", "medium", "ar16x9" },
        { "", "medium", "ar16x9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsFixture fixture;
        fixture.defaults().setString("videoResolution", c.stored);
        fixture.defaults().setString("cameraDevice", "ultraWideCamera");
        fixture.defaults().setString("cameraPosition", "back");
        fixture.defaults().setString("captureType", "gif");
        fixture.defaults().setString("orientation", "portrait");
        const auto settings = fixture.start();
        EXPECT_FALSE(fixture.defaults().contains("videoResolution"));
        EXPECT_EQ(fixture.defaults().string("outputResolution"), c.outputResolution);
        EXPECT_EQ(fixture.defaults().string("aspectRatio"), c.aspectRatio);
        EXPECT_EQ(fixture.defaults().string("cameraDevice"), "wideAngleCamera");
        EXPECT_EQ(fixture.defaults().string("captureType"), "video");
        EXPECT_EQ(fixture.defaults().string("orientation"), "landscape");
        EXPECT_EQ(fixture.defaults().string("cameraPosition"), "back");
        EXPECT_EQ(rawValue(settings->outputResolution()), c.outputResolution);
        EXPECT_EQ(rawValue(*settings->aspectRatio()), c.aspectRatio);
        EXPECT_EQ(settings->cameraPosition(), CameraPosition::back);
    }
}

TEST(AppSettings, StoredTextsThatNameNoCaseReadAsTheDefault)
{
    SettingsFixture fixture;
    const std::pair<const char*, const char*> stored[] = { { "outputResolution", "High" }, { "cameraPosition", "Back" },
        { "colorChooserTab", "Ring" }, { "pathingPermission", "None" }, { "imageFormat", "JPEG" },
        { "videoFileFormat", "mp4 " }, { "aspectRatio", "16:9" }, { "videoCameraResolution", "4K" },
        { "composerCapability", "Keyframe" }, { "composerUIStyle", "" } };
    for (const auto& [key, text] : stored) {
        fixture.defaults().setString(key, text);
    }
    fixture.defaults().setBoolean("captureType", true);
    const auto settings = fixture.start();
    EXPECT_EQ(settings->outputResolution(), OutputResolution::medium);
    EXPECT_EQ(settings->cameraPosition(), CameraPosition::front);
    EXPECT_EQ(settings->colorChooserTab(), common::ColorChooserTab::palette);
    EXPECT_EQ(settings->pathingPermission(), PathingPermission::animationAndText);
    EXPECT_EQ(settings->imageFormat(), ImageFormat::png);
    EXPECT_EQ(settings->videoFileFormat(), VideoFileFormat::mov);
    EXPECT_EQ(settings->aspectRatio(), std::nullopt);
    EXPECT_EQ(settings->videoCameraResolution(), std::nullopt);
    EXPECT_EQ(settings->composerCapability(), ComposerCapability::basic);
    EXPECT_EQ(settings->composerUIStyle(), ComposerUIStyle::simple);
    EXPECT_EQ(settings->captureType(), CaptureType::video);
}

TEST(AppSettings, EverySettingIsWrittenThroughAndReadAtTheNextStart)
{
    SettingsFixture fixture;
    {
        const auto settings = fixture.start();
        settings->setAnalyticsPermitted(true);
        settings->setAnalyticsPermissionRequested(true);
        settings->setAdvancedDrawingToolsEnabled(true);
        settings->setColorChooserTab(common::ColorChooserTab::ring);
        settings->setComposerCapability(ComposerCapability::keyframe);
        settings->setComposerUIStyle(ComposerUIStyle::advanced);
        settings->setImageFormat(ImageFormat::heic);
        settings->setImageQuality(0.55);
        settings->setChromaEnabledByDefault(false);
        settings->setPersonMaskingForVideoEnabled(true);
        settings->setPathingPermission(PathingPermission::all);
        settings->setVideoFileFormat(VideoFileFormat::hevcWithAlpha);
        settings->setAspectRatio(AspectRatio::ar5x4);
        settings->setCameraDevice(CameraDevice::telephotoCamera);
        settings->setCameraPosition(CameraPosition::back);
        settings->setCaptureType(CaptureType::gif);
        settings->setOrientation(Orientation::portrait);
        settings->setOutputResolution(OutputResolution::highest);
        settings->setVideoCameraResolution(VideoCameraResolution::res720p);
        settings->setDefaultDuration(42, ComposableElementType::textElement);
    }
    EXPECT_EQ(fixture.defaults().string("composerCapability"), "keyframe");
    EXPECT_EQ(fixture.defaults().boolean("personMaskingForVideo"), true);
    EXPECT_EQ(fixture.defaults().real("imageQuality"), 0.55);
    EXPECT_EQ(fixture.defaults().integer("textDuration"), 42);

    const auto settings = fixture.start();
    EXPECT_TRUE(settings->analyticsPermitted());
    EXPECT_TRUE(settings->analyticsPermissionRequested());
    EXPECT_TRUE(settings->advancedDrawingToolsEnabled());
    EXPECT_EQ(settings->colorChooserTab(), common::ColorChooserTab::ring);
    EXPECT_EQ(settings->composerCapability(), ComposerCapability::keyframe);
    EXPECT_EQ(settings->composerUIStyle(), ComposerUIStyle::advanced);
    EXPECT_EQ(settings->imageFormat(), ImageFormat::heic);
    EXPECT_EQ(settings->imageQuality(), 0.55);
    EXPECT_FALSE(settings->isChromaEnabledByDefault());
    EXPECT_TRUE(settings->isPersonMaskingForVideoEnabled());
    EXPECT_EQ(settings->pathingPermission(), PathingPermission::all);
    EXPECT_EQ(settings->videoFileFormat(), VideoFileFormat::hevcWithAlpha);
    EXPECT_EQ(settings->aspectRatio(), AspectRatio::ar5x4);
    EXPECT_EQ(settings->cameraDevice(), CameraDevice::telephotoCamera);
    EXPECT_EQ(settings->cameraPosition(), CameraPosition::back);
    EXPECT_EQ(settings->captureType(), CaptureType::gif);
    EXPECT_EQ(settings->orientation(), Orientation::portrait);
    EXPECT_EQ(settings->outputResolution(), OutputResolution::highest);
    EXPECT_EQ(settings->videoCameraResolution(), VideoCameraResolution::res720p);
    EXPECT_EQ(settings->defaultDuration(ComposableElementType::textElement), 42);
}

TEST(AppSettings, SettingAnOptionalToNoneRemovesItsKey)
{
    SettingsFixture fixture;
    fixture.defaults().setString("aspectRatio", "ar4x3");
    fixture.defaults().setString("videoCameraResolution", "res4K");
    const auto settings = fixture.start();
    settings->setAspectRatio(std::nullopt);
    settings->setVideoCameraResolution(std::nullopt);
    EXPECT_FALSE(fixture.defaults().contains("aspectRatio"));
    EXPECT_FALSE(fixture.defaults().contains("videoCameraResolution"));
    // Unchanged values write nothing, so a key set behind the object's back stays.
    fixture.defaults().setString("aspectRatio", "ar1x1");
    fixture.defaults().setString("outputResolution", "low");
    settings->setAspectRatio(std::nullopt);
    settings->setOutputResolution(OutputResolution::medium);
    EXPECT_EQ(fixture.defaults().string("aspectRatio"), "ar1x1");
    EXPECT_EQ(fixture.defaults().string("outputResolution"), "low");
}

TEST(AppSettings, AnalyticsConsentIsTheUsersAnswerWhateverTheVersion)
{
    SettingsFixture fixture;
    fixture.defaults().setBoolean("analyticsPermitted", false);
    const auto settings = fixture.start(QString("3.0"));
    EXPECT_FALSE(settings->analyticsPermitted());
    settings->setAnalyticsPermitted(true);
    EXPECT_TRUE(settings->analyticsPermitted());
}

TEST(AppSettings, DefaultDurations)
{
    SettingsFixture fixture;
    fixture.defaults().setInteger("imageDuration", 12);
    fixture.defaults().setInteger("pdfDuration", -3);
    fixture.defaults().setString("textDuration", "long");
    const auto settings = fixture.start();
    EXPECT_EQ(settings->defaultDuration(ComposableElementType::imageElement), 12);
    EXPECT_EQ(settings->defaultDuration(ComposableElementType::pdfElement), 3600);
    EXPECT_EQ(settings->defaultDuration(ComposableElementType::textElement), 5);

    settings->setDefaultDuration(10, ComposableElementType::videoElement);
    EXPECT_EQ(settings->defaultDuration(ComposableElementType::videoElement), std::nullopt);
    settings->setDefaultDuration(5, ComposableElementType::drawingSequence);
    EXPECT_FALSE(fixture.defaults().contains("animationDuration")) << "an unchanged duration writes nothing";
    settings->setDefaultDuration(7, ComposableElementType::drawingSequence);
    EXPECT_EQ(fixture.defaults().integer("animationDuration"), 7);
    EXPECT_EQ(settings->defaultDuration(ComposableElementType::drawingSequence), 7);
}

TEST(AppSettings, TypedReadingsOfStoredValues)
{
    SettingsFixture fixture;
    fixture.defaults().setReal("imageQuality", 0.25);
    fixture.defaults().setBoolean("isChromaEnabledByDefault", false);
    fixture.defaults().setString("pathingPermission", "none");
    fixture.defaults().setString("colorChooserTab", "ring");
    const auto settings = fixture.start();
    EXPECT_EQ(settings->imageQuality(), 0.25);
    EXPECT_FALSE(settings->isChromaEnabledByDefault());
    EXPECT_EQ(settings->pathingPermission(), PathingPermission::none);
    EXPECT_EQ(settings->colorChooserTab(), common::ColorChooserTab::ring);

    SettingsFixture unreadable;
    unreadable.defaults().setString("imageQuality", "nan");
    EXPECT_EQ(unreadable.start()->imageQuality(), 0.8);
}

TEST(AppSettings, PalettesAreArchivedAndRestored)
{
    const common::ColorPalette red { { QColor(255, 0, 0), std::nullopt } };
    const common::ColorPalette blue { { std::nullopt, QColor(0, 0, 255) } };
    SettingsFixture fixture;
    {
        const auto settings = fixture.start();
        EXPECT_EQ(settings->userPalette("text"), std::nullopt);
        settings->setUserPalette(red, "text");
        settings->setUserPalette(blue);
        EXPECT_EQ(settings->userPalette("text"), red);
        EXPECT_EQ(settings->userPalette(), blue);
    }
    const auto settings = fixture.start();
    EXPECT_EQ(settings->userPalette("text"), red);
    EXPECT_EQ(settings->userPalette(), blue);
}

TEST(AppSettings, DamagedPaletteArchiveFallsBackToTheDefaultAndIsKept)
{
    SettingsFixture fixture;
    const QByteArray damaged("bplist00 damaged");
    fixture.defaults().setData("userPalettes", damaged);
    const auto settings = fixture.start();
    EXPECT_EQ(settings->userPalette(), common::defaultUserPalette());
    EXPECT_EQ(fixture.defaults().data("userPalettes"), damaged);
}

TEST(AppSettings, HidePropLibraryIsReadOnEveryCall)
{
    SettingsFixture fixture;
    const auto settings = fixture.start();
    EXPECT_FALSE(settings->hidePropLibrary());
    fixture.defaults().setBoolean("com.plumo3.hide_prop_library", true);
    EXPECT_TRUE(settings->hidePropLibrary());
}

} // namespace
} // namespace app_settings
