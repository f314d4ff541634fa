#include "PictureLayer.hpp"
#include "ToolsStage.hpp"

#include <ComposerTools/ChromaSampling.hpp>
#include <ComposerTools/ChromaTool.hpp>
#include <ComposerTools/ChromaToolViewController.hpp>
#include <ComposerTools/ComposedElementTools.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/OverlayView.hpp>

#include <Common/ColorConversions.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace composer_tools {
namespace {

using composer_tools_test::ToolsStage;

const QColor greenScreen(24, 186, 72);
const QColor subject(205, 132, 96);

// A green screen on the left, a warm subject on the right, with a little noise in the green.
QImage greenScreenPicture()
{
    QImage picture(400, 300, QImage::Format_RGBA8888);
    picture.fill(subject);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 200; ++x) {
            const int n = ((x * 7 + y * 13) % 9) - 4;
            picture.setPixelColor(x, y, QColor(greenScreen.red() + n, greenScreen.green() + 2 * n, greenScreen.blue()));
        }
    }
    return picture;
}

double hueDistance(double a, double b)
{
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

TEST(ChromaSamplingTest, TheSampleBufferStretchesTheTextureOrSaysWhyThereIsNone)
{
    const auto device = platform::gpu::Device::systemDefault();
    QImage picture(2, 1, QImage::Format_RGBA8888);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 255));
    const auto buffer = renderChromaSampleBuffer(*platform::gpu::Texture::fromImage(device, picture));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->size(), QSize(chromaSampleBufferSide, chromaSampleBufferSide));
    EXPECT_EQ(buffer->pixelColor(100, 900), QColor(255, 0, 0));
    EXPECT_EQ(buffer->pixelColor(900, 100), QColor(0, 0, 255));

    // A multisampled texture cannot be read back.
    platform::gpu::TextureDescriptor descriptor;
    descriptor.textureType = platform::gpu::TextureType::type2DMultisample;
    descriptor.sampleCount = 4;
    descriptor.width = 32;
    descriptor.height = 32;
    descriptor.usage = platform::gpu::TextureUsage::renderTarget;
    const auto unreadable = device->makeTexture(descriptor);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
              if (type == QtWarningMsg) {
                  warnings.push_back(text);
              }
          });
    std::optional<QImage> none;
    EXPECT_NO_THROW(none = renderChromaSampleBuffer(*unreadable));
    qInstallMessageHandler(previous);
    EXPECT_FALSE(none);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("ERROR CREATING PIXEL BUFFER: ")))
        << warnings.front().toStdString();
    EXPECT_GT(warnings.front().size(), 30) << "with the reason";
}

TEST(ChromaToolTest, KeyingByClickingTheGreenScreen)
{
    ToolsStage stage(composer_tools_test::pictureLayer(greenScreenPicture()));
    ChromaToolViewController& panel = *stage.tool<ChromaTool>().panel();
    ASSERT_TRUE(panel.view()->isVisible());
    EXPECT_EQ(stage.host->canvasViewController()->rendererOptions.rawValue(), 12);

    // Keying is off at first: a click on the picture picks nothing.
    const QPoint onGreen = stage.overlayPoint(QPointF(0.25, 0.5));
    stage.click(stage.overlay(), onGreen);
    EXPECT_FALSE(stage.storedFilter().has_value());

    stage.click(panel.enabledSwitch());
    ASSERT_TRUE(stage.storedFilter().has_value());
    EXPECT_EQ(stage.storedFilter()->chromaColor(), QColor::fromRgbF(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(stage.storedFilter()->smoothing(), 0.1F);
    EXPECT_EQ(panel.sensitivityValueLabel()->text(), QStringLiteral("40%"));

    stage.click(stage.overlay(), onGreen);
    const double keyHue = common::hsba(greenScreen).hue;
    ASSERT_TRUE(stage.storedFilter().has_value());
    EXPECT_LT(hueDistance(common::hsba(stage.storedFilter()->chromaColor()).hue, keyHue), 1.0 / 360);
    EXPECT_EQ(panel.sampleColor(), stage.storedFilter()->chromaColor());

    // A click beside the picture leaves the key as it is.
    const QColor picked = stage.storedFilter()->chromaColor();
    stage.click(stage.overlay(), stage.overlayPoint(QPointF(-0.05, 0.5)));
    EXPECT_EQ(stage.storedFilter()->chromaColor(), picked);

    // Undo takes back the pick, then the switch.
    stage.undo();
    EXPECT_EQ(stage.storedFilter()->chromaColor(), QColor::fromRgbF(0, 1, 0, 1));
    stage.undo();
    EXPECT_FALSE(stage.storedFilter().has_value());
    EXPECT_FALSE(panel.enabledSwitch()->isChecked());
    stage.undo(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(panel.enabledSwitch()->isChecked());

    // Done hands back the keyed layer.
    stage.click(stage.host->upperToolViewController()->doneButton());
    ASSERT_EQ(stage.results.size(), 1U);
    ASSERT_TRUE(stage.results[0].has_value());
    ASSERT_TRUE(stage.results[0]->chromaFilter.has_value());
    EXPECT_EQ(stage.results[0]->chromaFilter->chromaColor(), QColor::fromRgbF(0, 1, 0, 1));
}

TEST(ChromaToolTest, EyedropperDragFollowsThePointerAndIsOneUndoStep)
{
    ToolsStage stage(composer_tools_test::pictureLayer(greenScreenPicture()));
    stage.click(stage.tool<ChromaTool>().panel()->enabledSwitch());
    QWindow* handle = stage.window.windowHandle();
    const auto inWindow = [&](QPointF imagePoint) {
        return stage.overlay()->mapTo(stage.overlay()->window(), stage.overlayPoint(imagePoint));
    };
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(QPointF(0.75, 0.5)));
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(handle, inWindow(QPointF(0.75 - 0.02 * step, 0.5)));
        stage.settle();
    }
    EXPECT_LT(hueDistance(common::hsba(stage.storedFilter()->chromaColor()).hue, common::hsba(subject).hue), 0.01);
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(handle, inWindow(QPointF(0.45 - 0.06 * step, 0.5)));
        stage.settle();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(QPointF(0.09, 0.5)));
    stage.settle();
    EXPECT_LT(
        hueDistance(common::hsba(stage.storedFilter()->chromaColor()).hue, common::hsba(greenScreen).hue), 1.0 / 360);
    EXPECT_FALSE(stage.tool<ChromaTool>().store()->model().hasScratch());
    stage.undo();
    EXPECT_EQ(stage.storedFilter()->chromaColor(), QColor::fromRgbF(0, 1, 0, 1));
}

TEST(ChromaToolTest, UpdateWritesTheDerivedFilter)
{
    const QColor green = QColor::fromRgbF(0, 1, 0, 1);
    const common::ChromaFilter disabled(false, green, std::nullopt, 0.4F, 0.1F);
    const common::ChromaFilter enabled(true, green, std::nullopt, 0.4F, 0.1F);
    const common::ChromaFilter otherSmoothing(true, green, std::nullopt, 0.4F, 0.3F);
    const common::ChromaFilter outputColor(true, green, QColor(Qt::red), 0.4F, 0.1F);
    struct Case {
        const char* name;
        std::optional<common::ChromaFilter> filter;
        bool changed;
        std::optional<common::ChromaFilter> result;
    };
    const Case cases[] = {
        { "no filter", std::nullopt, false, std::nullopt },
        { "disabled filter is removed", disabled, true, std::nullopt },
        { "enabled filter as derived", enabled, false, enabled },
        { "smoothing other than 0.1", otherSmoothing, true, enabled },
        { "output colour", outputColor, true, enabled },
    };
    for (const Case& c : cases) {
        model::ComposedElement layer = composer_tools_test::pictureLayer(greenScreenPicture());
        layer.chromaFilter = c.filter;
        ToolsStage stage(layer);
        const auto [updated, changed] = stage.tool<ChromaTool>().update(layer);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(updated.chromaFilter, c.result) << c.name;
    }
}

TEST(ChromaToolTest, PanelShowsTheState)
{
    ToolsStage stage(composer_tools_test::pictureLayer(greenScreenPicture()));
    ChromaToolViewController& panel = *stage.tool<ChromaTool>().panel();
    // Keying off: no track, no thumb, grey sample, no percentage, sliders off.
    EXPECT_FALSE(panel.colorSlider()->isEnabled());
    EXPECT_FALSE(panel.sensitivitySlider()->isEnabled());
    EXPECT_EQ(panel.sensitivityValueLabel()->text(), QString());
    EXPECT_EQ(panel.sampleColor(), QColor(211, 211, 211));
    stage.click(panel.enabledSwitch());

    const std::pair<float, const char*> percentages[] = { { 0.0F, "0%" }, { 0.4F, "40%" }, { 1.0F, "100%" } };
    for (const auto& [threshold, text] : percentages) {
        platform::ui::Slider* slider = panel.sensitivitySlider();
        const int x = static_cast<int>(std::lround(threshold * (slider->width() - 1)));
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, slider->height() / 2));
        QTest::mouseMove(slider, QPoint(threshold == 0 ? -20 : threshold == 1 ? slider->width() + 20 : x, 15));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(threshold == 0 ? -20 : x, 15));
        stage.settle();
        if (threshold != 0.4F) {
            EXPECT_EQ(panel.sensitivityValueLabel()->text(), QString::fromLatin1(text)) << text;
        }
    }
    // Arrow keys step the sensitivity, each press one undo step.
    panel.sensitivitySlider()->setFocus();
    const float before = stage.tool<ChromaTool>().store()->model().state.threshold;
    QTest::keyClick(panel.sensitivitySlider(), Qt::Key_Left, Qt::ShiftModifier);
    stage.settle();
    EXPECT_NEAR(stage.tool<ChromaTool>().store()->model().state.threshold, before - 0.1F, 1e-5);
    stage.undo();
    EXPECT_FLOAT_EQ(stage.tool<ChromaTool>().store()->model().state.threshold, before);
}

TEST(ChromaToolTest, HueSliderTouchesAndThumb)
{
    ToolsStage stage(composer_tools_test::pictureLayer(greenScreenPicture()));
    stage.click(stage.tool<ChromaTool>().panel()->enabledSwitch());
    ChromaSlider* slider = stage.tool<ChromaTool>().panel()->colorSlider();
    const double w = slider->width();
    const double h = slider->height();
    EXPECT_NEAR(slider->thumbCenter().x(), h / 2 + (1.0 / 3) * (w - h), 1e-9);

    // A drag that leaves the control and ends outside it still ends, as one undo step.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(static_cast<int>(h / 2), static_cast<int>(h / 2)));
    QTest::mouseMove(slider, QPoint(static_cast<int>(w / 2), static_cast<int>(h / 2)));
    QTest::mouseMove(slider, QPoint(static_cast<int>(w + 30), static_cast<int>(h * 3)));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(static_cast<int>(w + 30), static_cast<int>(h * 3)));
    stage.settle();
    EXPECT_FALSE(slider->isTracking());
    EXPECT_DOUBLE_EQ(common::hsba(stage.storedFilter()->chromaColor()).hue, 0);
    EXPECT_DOUBLE_EQ(slider->hue(), 0);
    // Red picked as hue 0 after 1: the thumb stays at the right end.
    EXPECT_NEAR(slider->thumbCenter().x(), h / 2 + (w - h), 1e-9);
    stage.undo();
    EXPECT_EQ(stage.storedFilter()->chromaColor(), QColor::fromRgbF(0, 1, 0, 1));

    // The arrow keys, Shift ten times as far.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right, Qt::ShiftModifier);
    stage.settle();
    EXPECT_NEAR(common::hsba(stage.storedFilter()->chromaColor()).hue, 1.0 / 3 + 0.1, 1e-4);
}

TEST(ChromaToolTest, TabMovesThroughTheControls)
{
    const platform::testing::FocusLock focus;
    ToolsStage stage(composer_tools_test::pictureLayer(greenScreenPicture()));
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ChromaToolViewController& panel = *stage.tool<ChromaTool>().panel();
    stage.click(panel.enabledSwitch());
    panel.enabledSwitch()->setFocus();
    QTest::keyClick(panel.enabledSwitch(), Qt::Key_Tab);
    EXPECT_EQ(platform::testing::keysOf(stage.window), panel.colorSlider());
    QTest::keyClick(panel.colorSlider(), Qt::Key_Tab);
    EXPECT_EQ(platform::testing::keysOf(stage.window), panel.sensitivitySlider());
}

TEST(ChromaSliderTest, TrackAndTouchHues)
{
    struct Case {
        double x;
        double touch;
        double track;
    };
    // A 231 x 31 slider: the hue runs from h/2 over w - h (touches) or w - h - 1 (track columns).
    const Case cases[] = {
        { 0, 0, 0 },
        { 15.5, 0, 0 },
        { 115.5, 0.5, 100.0 / 199 },
        { 214.5, 199.0 / 200, 1 },
        { 215.5, 1, 1 },
        { 231, 1, 1 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ChromaSlider::touchHue(c.x, 231, 31), c.touch, 1e-12) << c.x;
        EXPECT_NEAR(ChromaSlider::trackHue(c.x, 231, 31), c.track, 1e-12) << c.x;
    }
}

TEST(ChromaToolTest, PanelScreenshots)
{
    struct Shot {
        const char* name;
        QSize size;
        bool compact;
    };
    const Shot shots[] = {
        { "chroma-panel-wide", QSize(1024, 768), false },
        { "chroma-panel-compact", QSize(375, 700), true },
    };
    for (const Shot& shot : shots) {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            ToolsStage stage(composer_tools_test::pictureLayer(greenScreenPicture()), shot.size);
            stage.click(stage.tool<ChromaTool>().panel()->enabledSwitch());
            stage.click(stage.overlay(), stage.overlayPoint(QPointF(0.25, 0.5)));
            EXPECT_EQ(stage.tool<ChromaTool>().panel()->isCompactLayout(), shot.compact) << shot.name;
            const bool light = appearance == platform::ui::Appearance::light;
            const QString suffix = light ? QStringLiteral("-light.png") : QStringLiteral("-dark.png");
            stage.window.grab().toImage().save(
                platform::testing::artifactPath(QString::fromLatin1(shot.name) + suffix));
            stage.tool<ChromaTool>().panel()->view()->grab().toImage().save(
                platform::testing::artifactPath(QString::fromLatin1(shot.name) + QStringLiteral("-only") + suffix));
        }
    }
}

} // namespace
} // namespace composer_tools
