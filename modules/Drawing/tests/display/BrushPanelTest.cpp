// The brush and eraser panel: the size slider and its dot, the pressure switch, the width a pen brings, refreshes.
#include "support/PanelHost.hpp"
#include "support/ShotChecks.hpp"

#include <Drawing/BrushToolPropertiesViewController.hpp>

#include <Common/Constants.hpp>

#include <AppearanceScreenshots.hpp>
#include <SliderGestures.hpp>

#include <platform/reactive/Relays.hpp>

#include <gtest/gtest.h>

#include "../../src/BrushSizeSampleView.hpp"

namespace {

using namespace drawing;
using namespace drawing_test;
namespace ui_test = platform::ui::test_support;

model::DrawingSequenceDocument sizedDocument(model::Color fill = model::Color::solid(Qt::red))
{
    auto document = documentWith({ square(0, 0, 10) });
    document.brushSize = 10;
    document.eraserSize = 20;
    document.fillColor = std::move(fill);
    return document;
}

class BrushPanel : public ::testing::Test {
protected:
    void SetUp() override { pencilDetectedRelay().accept(false); }
    void TearDown() override { pencilDetectedRelay().accept(false); }
};

TEST_F(BrushPanel, DraggingStoresWholeSizesAndShowsTheDotOnlyWhileTheDragLasts)
{
    for (const auto type : { StrokeToolType::brush, StrokeToolType::eraser }) {
        SCOPED_TRACE(type == StrokeToolType::brush ? "brush" : "eraser");
        PanelHost host;
        auto panel = std::make_shared<BrushToolPropertiesViewController>(type);
        const auto store = host.storeFor(*panel, sizedDocument());
        host.show(*panel);
        EXPECT_EQ(panel->sizeLabeledSlider().value(), type == StrokeToolType::brush ? 10.0F : 20.0F);

        auto& slider = *panel->sizeLabeledSlider().slider();
        const QPoint start = ui_test::handleCenter(slider);
        ui_test::press(slider, start);
        ASSERT_NE(panel->sampleView(), nullptr);
        const QRect panelFrame = panel->view()->geometry();
        EXPECT_EQ(panel->sampleView()->geometry(),
            QRect(panelFrame.x() + panelFrame.width() / 2 - 50, panelFrame.y() - 108, 100, 100));
        ui_test::moveTo(slider, start + QPoint(23, 0));
        const float dragged = slider.currentValue();
        EXPECT_NE(std::round(dragged), 10.0F);
        const auto& document = store->model().document;
        const double stored = type == StrokeToolType::brush ? document.brushSize : document.eraserSize;
        EXPECT_EQ(stored, std::round(dragged)) << "whole points, halves away from zero";
        EXPECT_EQ(panel->sampleView()->brushSize(), stored) << "the dot follows each refresh";
        ui_test::release(slider, start + QPoint(23, 0));
        EXPECT_EQ(panel->sampleView(), nullptr);
        EXPECT_EQ(host.actions.back(),
            type == StrokeToolType::brush ? DrawingAction::brushSizeModified : DrawingAction::eraserSizeModified);
    }
}

// The slider rests between whole sizes after a drag; a step from there stores the nearest whole size.
TEST_F(BrushPanel, StepsFromBetweenWholeSizesStoreTheNearest)
{
    const struct {
        float sliderValue;
        bool plus;
        double stored;
    } cases[] = {
        { 6.6F, true, 8.0 }, // 7.6
        { 6.4F, true, 7.0 }, // 7.4
        { 9.5F, false, 9.0 }, // 8.5, halves away from zero
        { 9.25F, false, 8.0 }, // 8.25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sliderValue);
        PanelHost host;
        auto panel = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::brush);
        const auto store = host.storeFor(*panel, sizedDocument());
        host.show(*panel);
        panel->sizeLabeledSlider().setValue(c.sliderValue);
        auto& slider = panel->sizeLabeledSlider();
        QTest::mouseClick(c.plus ? slider.incrementButton() : slider.decrementButton(), Qt::LeftButton);
        EXPECT_EQ(store->model().document.brushSize, c.stored);
    }
}

TEST_F(BrushPanel, MinusAtTheMinimumKeepsOne)
{
    PanelHost host;
    auto panel = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::brush);
    auto document = sizedDocument();
    document.brushSize = 1;
    const auto store = host.storeFor(*panel, document);
    host.show(*panel);
    QTest::mouseClick(panel->sizeLabeledSlider().decrementButton(), Qt::LeftButton);
    EXPECT_EQ(store->model().document.brushSize, 1.0);
    EXPECT_EQ(host.actions.back(), DrawingAction::brushSizeModified);
    QTest::mouseClick(panel->sizeLabeledSlider().incrementButton(), Qt::LeftButton);
    EXPECT_EQ(store->model().document.brushSize, 2.0);
}

TEST_F(BrushPanel, TheDotIsTheFillColourGreyOrACheckerboard)
{
    struct Case {
        const char* name;
        StrokeToolType type;
        model::Color fill;
        QBrush expected;
    };
    const model::Color gradient = model::Color::gradient({ { { Qt::red, 0.0F }, { Qt::blue, 1.0F } }, {}, { 1, 1 } });
    const Case cases[] = {
        { "brush, solid", StrokeToolType::brush, model::Color::solid(Qt::green), QBrush(Qt::green) },
        { "brush, gradient", StrokeToolType::brush, gradient, QBrush(QColor(142, 142, 147)) },
        { "brush, clear", StrokeToolType::brush, model::Color::clear(), QBrush(QColor(142, 142, 147)) },
        { "eraser", StrokeToolType::eraser, model::Color::solid(Qt::green),
            common::Constants::lightGreyCheckerboardColor() },
    };
    const platform::ui::testing::AppearanceScope light(platform::ui::Appearance::light);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PanelHost host;
        auto panel = std::make_shared<BrushToolPropertiesViewController>(test.type);
        const auto store = host.storeFor(*panel, sizedDocument(test.fill));
        host.show(*panel);
        auto& slider = *panel->sizeLabeledSlider().slider();
        ui_test::press(slider, ui_test::handleCenter(slider));
        ASSERT_NE(panel->sampleView(), nullptr);
        ASSERT_TRUE(panel->sampleView()->dotBrush());
        EXPECT_EQ(*panel->sampleView()->dotBrush(), test.expected);
        ui_test::release(slider, ui_test::handleCenter(slider));
    }
}

TEST_F(BrushPanel, ThePressureSwitchPublishesOnlyAChange)
{
    PanelHost host;
    auto panel = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::brush);
    const auto store = host.storeFor(*panel, sizedDocument());
    pencilDetectedRelay().accept(true);
    host.show(*panel);
    host.clock.runUntilIdle();
    ASSERT_TRUE(panel->pressureSwitch()->isVisible());

    const std::size_t before = host.actions.size();
    QTest::mouseClick(panel->pressureSwitch(), Qt::LeftButton);
    ASSERT_EQ(host.actions.size(), before + 1);
    EXPECT_EQ(host.actions.back(), DrawingAction::isPressureEnabledModified);
    EXPECT_TRUE(store->model().document.isPressureEnabled);

    panel->pressureSwitch()->setChecked(false);
    panel->pressureSwitch()->setChecked(true);
    QTest::mouseClick(panel->pressureSwitch(), Qt::LeftButton);
    QTest::mouseClick(panel->pressureSwitch(), Qt::LeftButton);
    EXPECT_EQ(host.actions.size(), before + 3) << "off, then on again";
    panel->pressureSwitch()->setChecked(false);
    QTest::mouseClick(panel->pressureSwitch(), Qt::LeftButton);
    EXPECT_EQ(host.actions.size(), before + 3) << "the document is already on";

    panel->setStore(nullptr);
    QTest::mouseClick(panel->pressureSwitch(), Qt::LeftButton);
    EXPECT_EQ(host.actions.size(), before + 3) << "without its store the panel publishes nothing";
}

TEST_F(BrushPanel, TheFirstPenWidensTheBrushPanelAndShowsTheSwitchWhenTheSlideEnds)
{
    PanelHost host;
    auto brush = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::brush);
    auto eraser = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::eraser);
    host.show(*brush);
    EXPECT_EQ(brush->view()->width(), 212);
    EXPECT_FALSE(brush->pressureView()->isVisible());

    pencilDetectedRelay().accept(true);
    host.clock.advance(std::chrono::milliseconds(125));
    EXPECT_GT(brush->view()->width(), 212);
    EXPECT_LT(brush->view()->width(), 300);
    EXPECT_FALSE(brush->pressureView()->isVisible());
    host.clock.runUntilIdle();
    EXPECT_EQ(brush->view()->width(), 300);
    EXPECT_TRUE(brush->pressureView()->isVisible());

    host.show(*eraser);
    EXPECT_EQ(eraser->view()->width(), 212);
    EXPECT_FALSE(eraser->pressureView()->isVisible());
}

TEST_F(BrushPanel, RefreshesOnSizeChangesAndUndoButNotOnAPressureChange)
{
    platform::reactive::PublishRelay<DrawingReducer> mutations;
    std::shared_ptr<DrawingStore> store
        = makeDrawingStore(sizedDocument(), { mutations.asObservable() }, makeDrawingUndoStack());
    BrushToolPropertiesViewController panel(StrokeToolType::brush);
    panel.setStore(store);
    const auto publishing = [&](DrawingAction action, float size, bool pressure) {
        mutations.accept([=](const DrawingModel& model) {
            auto document = model.document;
            document.brushSize = size;
            document.isPressureEnabled = pressure;
            return std::optional(DrawingState { DrawingModel { document, {}, std::nullopt }, action });
        });
    };
    publishing(DrawingAction::isPressureEnabledModified, 30, true);
    EXPECT_EQ(panel.sizeLabeledSlider().value(), 10.0F);
    EXPECT_FALSE(panel.pressureSwitch()->isChecked());
    publishing(DrawingAction::undo, 40, true);
    EXPECT_EQ(panel.sizeLabeledSlider().value(), 40.0F);
    EXPECT_TRUE(panel.pressureSwitch()->isChecked());
    publishing(DrawingAction::brushSizeModified, 70, true);
    EXPECT_EQ(panel.sizeLabeledSlider().value(), 60.0F) << "clamped to the slider's range";
}

TEST_F(BrushPanel, Screenshots)
{
    std::vector<std::shared_ptr<BrushToolPropertiesViewController>> panels;
    struct Shot {
        const char* name;
        StrokeToolType type;
        bool pen;
    };
    for (const auto& shot : { Shot { "drawing-brush-panel", StrokeToolType::brush, false },
             Shot { "drawing-brush-panel-pen", StrokeToolType::brush, true },
             Shot { "drawing-eraser-panel", StrokeToolType::eraser, false } }) {
        SCOPED_TRACE(shot.name);
        // The windows took the earlier panels' views with them.
        panels.clear();
        pencilDetectedRelay().accept(shot.pen);
        const auto shots = platform::ui::testing::writeScreenshots(
            shot.name,
            [&](QWidget& window) {
                auto panel = panels.emplace_back(std::make_shared<BrushToolPropertiesViewController>(shot.type));
                panel->sizeLabeledSlider().setValue(24);
                panel->view()->setParent(&window);
                panel->view()->move(16, 124);
                auto* sample = new BrushSizeSampleView(&window);
                sample->setGeometry(16 + panel->view()->width() / 2 - 50, 16, 100, 100);
                sample->update(24,
                    shot.type == StrokeToolType::brush ? std::optional(model::Color::solid(Qt::red)) : std::nullopt);
                return panel->view();
            },
            QSize(332, 210));
        // The panel is wider by the pressure column with a pen; its bottom strip is free of controls.
        const int width
            = shot.pen ? BrushToolPropertiesViewController::penWidth : BrushToolPropertiesViewController::narrowWidth;
        const QRect frame(16, 124, width, BrushToolPropertiesViewController::panelHeight);
        expectPanelShot(shots, frame, QPoint(frame.center().x(), frame.bottom() - 2), QRect(0, 120, 332, 90));
        // The pressure switch, below its label at the right end of the pen's panel.
        if (shot.pen) {
            const QRect switchArea(frame.left() + 232, frame.top() + 27, 47, 31);
            for (const auto& [image, appearance] : { std::pair { shots.first, platform::ui::Appearance::light },
                     std::pair { shots.second, platform::ui::Appearance::dark } }) {
                EXPECT_FALSE(paintedBounds(image, panelSurface(appearance), switchArea).isEmpty());
                EXPECT_TRUE(paintedBounds(image, panelSurface(appearance),
                    QRect(frame.left() + 220, switchArea.bottom() + 3, 72, frame.bottom() - switchArea.bottom() - 4))
                        .isEmpty());
            }
        }
        // The sample's dot, 24 across on the panel's surface: the brush's fill colour or the eraser's checkerboard.
        const QPoint dot(frame.center().x() + 1, 66);
        for (const auto& [image, appearance] : { std::pair { shots.first, platform::ui::Appearance::light },
                 std::pair { shots.second, platform::ui::Appearance::dark } }) {
            const QColor surface = panelSurface(appearance);
            EXPECT_TRUE(platform::testing::pixelMatches(image, dot.x() + 15, dot.y(), surface, 3));
            EXPECT_TRUE(platform::testing::pixelMatches(image, dot.x(), dot.y() - 15, surface, 3));
            if (shot.type == StrokeToolType::brush) {
                EXPECT_TRUE(platform::testing::pixelMatches(image, dot.x(), dot.y(), Qt::red, 3));
                EXPECT_TRUE(platform::testing::pixelMatches(image, dot.x() + 10, dot.y(), Qt::red, 3));
                EXPECT_TRUE(platform::testing::pixelMatches(image, dot.x(), dot.y() - 10, Qt::red, 3));
            } else {
                EXPECT_EQ(paintedBounds(image, surface, QRect(dot.x() - 10, dot.y() - 10, 21, 21)),
                    QRect(dot.x() - 10, dot.y() - 10, 21, 21))
                    << "checkered to the dot's edge";
            }
        }
    }
}

} // namespace
