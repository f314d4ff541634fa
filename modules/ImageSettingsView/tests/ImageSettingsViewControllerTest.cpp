#include <ImageSettingsView/ImageSettingsViewController.hpp>

#include "AppearanceScreenshots.hpp"
#include "SandboxedSettings.hpp"

#include <Common/DeviceStatus.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace image_settings_view;
using model::ImageFormat;

class ImageSettingsPanelTest : public ::testing::Test {
protected:
    std::shared_ptr<ImageSettingsViewController> show(bool canWriteHEIC, std::optional<ImageSettings> configured = {})
    {
        panel = std::make_shared<ImageSettingsViewController>(sandbox.settings, canWriteHEIC);
        if (configured) {
            panel->configure(configured->format, configured->quality);
        }
        host.setRootViewController(panel);
        host.resize(320, 203);
        EXPECT_TRUE(platform::testing::showActive(host));
        return panel;
    }

    void follow()
    {
        panel->observable()->subscribe([this](const ImageSettings& settings) { emitted.push_back(settings); }).disposed(bag);
    }

    void choose(ImageFormat format)
    {
        const auto& formats = panel->formats();
        const auto at = std::find(formats.begin(), formats.end(), format);
        ASSERT_NE(at, formats.end());
        QTest::mouseClick(panel->formatSegmentedControl()->segmentButton(static_cast<int>(at - formats.begin())), Qt::LeftButton);
    }

    // Presses the slider, moves to where it reads closest to `target` and lets go there.
    void releaseSliderNear(double target)
    {
        platform::ui::Slider* slider = panel->qualitySlider();
        const int y = slider->height() / 2;
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(1, y));
        int best = 1;
        double bestDistance = 2;
        for (int x = 1; x < slider->width() - 1; ++x) {
            QTest::mouseMove(slider, QPoint(x, y));
            const double distance = std::abs(slider->currentValue() - target);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = x;
            }
        }
        QTest::mouseMove(slider, QPoint(best, y));
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(best, y));
    }

    void expectMarks(ImageFormat format, const char* name)
    {
        const bool lossy = format != ImageFormat::png;
        EXPECT_EQ(panel->qualitySlider()->isEnabled(), lossy) << name;
        for (const auto& label : panel->qualityLabels()) {
            EXPECT_EQ(label->isEnabled(), lossy) << name;
        }
        EXPECT_EQ(panel->bestLabel()->isVisible(), format == ImageFormat::jpeg) << name;
        EXPECT_EQ(panel->losslessLabel()->isVisible(), format != ImageFormat::jpeg) << name;
    }

    settings_screens_testing::SandboxedSettings sandbox;
    platform::ui::WindowHost host;
    std::shared_ptr<ImageSettingsViewController> panel;
    std::vector<ImageSettings> emitted;
    platform::reactive::DisposeBag bag;
};

TEST_F(ImageSettingsPanelTest, OffersHEIFOnlyWhereItCanBeWritten)
{
    for (const auto& [heic, titles] : std::vector<std::pair<bool, QStringList>> {
             { true, { "HEIF", "JPEG", "PNG" } }, { false, { "JPEG", "PNG" } } }) {
        show(heic);
        QStringList shown;
        for (int i = 0; i < panel->formatSegmentedControl()->segmentCount(); ++i) {
            shown.push_back(panel->formatSegmentedControl()->segmentTitle(i));
        }
        EXPECT_EQ(shown, titles);
    }
}

TEST_F(ImageSettingsPanelTest, ApplicationRoleWritesTheChoiceWhenItGoesAway)
{
    sandbox.settings.setImageFormat(ImageFormat::heic);
    sandbox.settings.setImageQuality(0.6);
    show(false);
    EXPECT_TRUE(panel->isAppSettingsPanel());
    EXPECT_EQ(panel->formatSegmentedControl()->selectedIndex(), 0) << "a stored HEIF shows as JPEG";
    EXPECT_EQ(panel->format(), ImageFormat::heic) << "until the user chooses";
    EXPECT_FLOAT_EQ(panel->qualitySlider()->currentValue(), 0.6F);
    host.setRootViewController(nullptr);
    EXPECT_EQ(sandbox.settings.imageFormat(), ImageFormat::jpeg);
    EXPECT_DOUBLE_EQ(sandbox.settings.imageQuality(), 0.6);

    show(true);
    choose(ImageFormat::png);
    EXPECT_FLOAT_EQ(panel->qualitySlider()->currentValue(), 1.0F);
    EXPECT_FALSE(panel->qualityView()->isVisible()) << "the application's PNG has no quality";
    expectMarks(ImageFormat::png, "PNG");
    choose(ImageFormat::heic);
    EXPECT_FLOAT_EQ(panel->qualitySlider()->currentValue(), 0.8F);
    EXPECT_TRUE(panel->qualityView()->isVisible());
    expectMarks(ImageFormat::heic, "HEIF");
    choose(ImageFormat::png);
    host.setRootViewController(nullptr);
    EXPECT_EQ(sandbox.settings.imageFormat(), ImageFormat::png);
    EXPECT_DOUBLE_EQ(sandbox.settings.imageQuality(), 1.0) << "PNG's slider stands at 1.0 and is written as it stands";

    // A lossy choice writes its quality.
    show(true);
    choose(ImageFormat::jpeg);
    host.setRootViewController(nullptr);
    EXPECT_EQ(sandbox.settings.imageFormat(), ImageFormat::jpeg);
    EXPECT_DOUBLE_EQ(sandbox.settings.imageQuality(), 0.8);
}

TEST_F(ImageSettingsPanelTest, LeavingUnchangedWritesOnlyWhatTheControlsChanged)
{
    // The first start's PNG puts the slider at 1.0, away from the stored 0.8: only that quality is written.
    ASSERT_FALSE(sandbox.defaults.contains("imageFormat"));
    show(true);
    host.setRootViewController(nullptr);
    EXPECT_FALSE(sandbox.defaults.contains("imageFormat"));
    EXPECT_DOUBLE_EQ(sandbox.settings.imageQuality(), 1.0);

    // A stored lossy choice shows as it is and is not written again.
    sandbox.settings.setImageFormat(ImageFormat::jpeg);
    sandbox.settings.setImageQuality(0.6);
    sandbox.defaults.remove("imageFormat");
    sandbox.defaults.remove("imageQuality");
    show(true);
    host.setRootViewController(nullptr);
    EXPECT_FALSE(sandbox.defaults.contains("imageFormat"));
    EXPECT_FALSE(sandbox.defaults.contains("imageQuality"));
}

TEST_F(ImageSettingsPanelTest, ConfiguredRoleEmitsEachNewChoiceOnly)
{
    show(true, ImageSettings { ImageFormat::png, 1.0 });
    EXPECT_FALSE(panel->isAppSettingsPanel());
    follow();
    EXPECT_TRUE(emitted.empty()) << "the format shown is the configured one";
    expectMarks(ImageFormat::png, "configured PNG");
    EXPECT_TRUE(panel->qualityView()->isVisible()) << "a configured panel keeps the quality in view";

    choose(ImageFormat::jpeg);
    ASSERT_EQ(emitted, (std::vector<ImageSettings> { { ImageFormat::jpeg, 0.8 } }));
    EXPECT_FLOAT_EQ(panel->qualitySlider()->currentValue(), 0.8F);
    expectMarks(ImageFormat::jpeg, "JPEG");
    choose(ImageFormat::jpeg);
    EXPECT_EQ(emitted.size(), 1U) << "the same format again";

    releaseSliderNear(0.74);
    ASSERT_EQ(emitted.size(), 2U);
    EXPECT_EQ(emitted.back(), (ImageSettings { ImageFormat::jpeg, 0.7 }));
    releaseSliderNear(0.68);
    EXPECT_EQ(emitted.size(), 2U) << "another release at the same tenth";

    choose(ImageFormat::heic);
    EXPECT_EQ(emitted.back(), (ImageSettings { ImageFormat::heic, 0.8 }));
    expectMarks(ImageFormat::heic, "HEIF");
    EXPECT_EQ(sandbox.settings.imageFormat(), ImageFormat::png) << "nothing of it reached the application";
    host.setRootViewController(nullptr);
    EXPECT_FALSE(sandbox.defaults.contains("imageFormat"));
}

TEST_F(ImageSettingsPanelTest, AConfiguredHEIFWithoutHEICBecomesJPEGAtTheFirstSubscription)
{
    show(false, ImageSettings { ImageFormat::heic, 0.5 });
    EXPECT_TRUE(emitted.empty());
    follow();
    EXPECT_EQ(emitted, (std::vector<ImageSettings> { { ImageFormat::jpeg, 0.8 } }));
    EXPECT_EQ(panel->format(), ImageFormat::jpeg);
}

TEST_F(ImageSettingsPanelTest, TheSizeShowsOnceItIsKnown)
{
    show(true, ImageSettings { ImageFormat::jpeg, 0.8 });
    EXPECT_FALSE(panel->sizeView()->isVisible());
    panel->setFileSize(1'234'567);
    EXPECT_TRUE(panel->sizeView()->isVisible());
    EXPECT_EQ(panel->sizeLabel()->text(), common::DiskStatus::fileByteCountText(1'234'567));
    panel->setFileSize(std::nullopt);
    EXPECT_FALSE(panel->sizeView()->isVisible());
}

TEST_F(ImageSettingsPanelTest, Screenshots)
{
    using platform::ui::testing::averageColour;
    using platform::ui::testing::colourDistance;
    using platform::ui::testing::placedInWindow;
    std::vector<std::shared_ptr<ImageSettingsViewController>> kept;
    platform::ui::testing::writeScreenshots(
        "ImageSettingsPanel",
        [&](QWidget& window) {
            auto shown = std::make_shared<ImageSettingsViewController>(sandbox.settings, true);
            shown->configure(ImageFormat::jpeg, 0.7);
            auto* windowHost = new platform::ui::WindowHost(&window);
            windowHost->resize(window.size());
            windowHost->setRootViewController(shown);
            shown->setFileSize(482'113);
            kept.push_back(shown);
            return windowHost;
        },
        QSize(320, 203),
        [&kept](const QImage& image, platform::ui::Appearance) {
            const ImageSettingsViewController& shown = *kept.back();
            // The formats, the quality and the size one under another, each inside the panel.
            int above = -1;
            for (const QWidget* part :
                { static_cast<QWidget*>(shown.formatSegmentedControl()), shown.qualityView(), shown.sizeView() }) {
                ASSERT_TRUE(part->isVisible());
                const QRect placed = placedInWindow(*part);
                EXPECT_TRUE(image.rect().contains(placed)) << part->metaObject()->className();
                EXPECT_GT(placed.top(), above) << part->metaObject()->className();
                above = placed.bottom();
            }
            EXPECT_EQ(shown.sizeLabel()->text(), common::DiskStatus::fileByteCountText(482'113));
            EXPECT_TRUE(shown.bestLabel()->isVisible()) << "JPEG's best end";
            // JPEG, the second of HEIF, JPEG and PNG, is drawn apart from the other two.
            const auto* formats = shown.formatSegmentedControl();
            const auto segment = [&](int index) {
                const QRect placed = placedInWindow(*formats->segmentButton(index));
                return averageColour(image, placed.adjusted(2, 2, -2, -2));
            };
            EXPECT_LT(colourDistance(segment(0), segment(2)), 8);
            EXPECT_GE(colourDistance(segment(1), segment(0)), 8);
            EXPECT_GE(colourDistance(segment(1), segment(2)), 8);
        });
}

} // namespace
