// The tools on a canvas as a user works them: mouse and pen strokes, Escape, clicks, the picker drag, undo,
// zoom and pan; screenshots in both appearances.
#include "support/CanvasFixture.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <gtest/gtest.h>

#include <QTabletEvent>
#include <QTest>

#include <chrono>

namespace {

using namespace drawing;
using namespace drawing_test;
using platform::ui::Appearance;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(20));
}

using CanvasToolsTest = CanvasFixture;

TEST_F(CanvasToolsTest, EveryMouseStrokeIsOneUndoStep)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = show({ square(-60, -40, 60, Qt::red) });
        const auto start = canvas->undoStack().cidx();
        platform::ui::testing::mouseDrag(canvas.get(), QPoint(100, 100), QPoint(300, 200), Qt::LeftButton, 10);
        EXPECT_EQ(elementCount(*canvas), 2u);
        EXPECT_EQ(canvas->undoStack().cidx(), start + 1);
        EXPECT_FALSE(canvas->store().model().hasScratch());

        // Mid-stroke: the overlay shows the stroke so far.
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(80, 240));
        for (int x = 90; x <= 320; x += 10) {
            QTest::mouseMove(canvas.get(), QPoint(x, 240 - (x % 40)));
        }
        ASSERT_TRUE(canvas->store().model().hasScratch());
        saveScreenshot(*canvas, QStringLiteral("drawing-canvas-stroke"), appearance);
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(320, 240));
        EXPECT_EQ(elementCount(*canvas), 3u);
        EXPECT_EQ(canvas->undoStack().cidx(), start + 2);

        QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(elementCount(*canvas), 2u);
        QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(elementCount(*canvas), 3u);
        saveScreenshot(*canvas, QStringLiteral("drawing-canvas-strokes"), appearance);
    }
}

TEST_F(CanvasToolsTest, CtrlZDuringAStrokeChangesNothing)
{
    auto canvas = show();
    platform::ui::testing::mouseDrag(canvas.get(), QPoint(60, 60), QPoint(160, 90), Qt::LeftButton, 6);
    ASSERT_EQ(elementCount(*canvas), 1u);
    const auto recorded = canvas->undoStack().cidx();

    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(canvas.get(), QPoint(150, 210));
    QTest::mouseMove(canvas.get(), QPoint(200, 220));
    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(canvas->undoStack().cidx(), recorded) << "the stack stays where it was";
    EXPECT_TRUE(canvas->store().model().hasScratch()) << "the stroke goes on";
    QTest::mouseMove(canvas.get(), QPoint(250, 230));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(250, 230));
    EXPECT_EQ(elementCount(*canvas), 2u);
    EXPECT_EQ(canvas->undoStack().cidx(), recorded + 1);

    QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elementCount(*canvas), 1u) << "afterwards undo takes the stroke back";
}

TEST_F(CanvasToolsTest, APenStrokeFollowsItsPressure)
{
    auto canvas = show({}, true);
    const QPointingDevice pen(QStringLiteral("test pen"), 4244, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
        3);
    quint64 time = 1000;
    const auto send = [&](QEvent::Type type, QPointF at, double pressure, Qt::MouseButtons buttons) {
        QTabletEvent event(
            type, &pen, at, canvas->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, buttons);
        event.setTimestamp(time += 16);
        QApplication::sendEvent(canvas.get(), &event);
    };
    send(QEvent::TabletPress, { 60, 150 }, 0.2, Qt::LeftButton);
    for (int step = 1; step <= 20; ++step) {
        send(QEvent::TabletMove, { 60.0 + 14 * step, 150.0 + (step % 2) }, 0.2 + 0.04 * step, Qt::LeftButton);
    }
    const auto model = canvas->store().model();
    const auto* state = scratchAs<BrushToolState>(model);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->isPressureEnabled);
    EXPECT_LT(state->minScaledBrushSize, state->maxScaledBrushSize);
    send(QEvent::TabletRelease, { 340, 150 }, 0, Qt::NoButton);
    EXPECT_TRUE(pencilDetectedRelay().value());
    ASSERT_EQ(elementCount(*canvas), 1u);
}

TEST_F(CanvasToolsTest, EscapeCancelsAStrokeUnderWay)
{
    auto canvas = show();
    const auto before = canvas->store().model().document;
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas.get(), QPoint(150, 120));
    QTest::mouseMove(canvas.get(), QPoint(200, 140));
    ASSERT_TRUE(canvas->store().model().hasScratch());
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    QTest::mouseMove(canvas.get(), QPoint(250, 160));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(250, 160));
    EXPECT_EQ(elementCount(*canvas), 0u);
    EXPECT_FALSE(canvas->store().model().hasScratch());
    EXPECT_EQ(canvas->store().model().document, before);
}

TEST_F(CanvasToolsTest, ClicksFillErasePaintDots)
{
    auto canvas = show({ square(-50, -50, 100, Qt::red) });
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(300, 60));
    EXPECT_EQ(elementCount(*canvas), 2u) << "a click with the brush paints a dot";

    canvas->selectTool(model::DrawingToolType::fill);
    EXPECT_EQ(canvas->activeTool().toolType(), model::DrawingToolType::fill);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(200, 150));
    ASSERT_EQ(elementCount(*canvas), 3u);
    EXPECT_EQ(elementsOf(drawingAt(canvas->store().model().document)).back().shape()->color,
        model::Color::solid(QColor(30, 120, 220)));

    canvas->selectTool(model::DrawingToolType::eraser);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(200, 150));
    const auto elements = elementsOn(*canvas);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[2].shape()->paths.size(), 2u) << "the eraser's dot cut out of the fill";

    canvas->selectTool(model::DrawingToolType::picker);
    EXPECT_EQ(canvas->activeTool().toolType(), model::DrawingToolType::eraser) << "the picker is no canvas tool";
}

TEST_F(CanvasToolsTest, ThePickerDragTakesTheColourUnderThePointer)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = show({ square(-80, -50, 100, Qt::red), square(0, -20, 60, Qt::darkGreen) });
        QWidget* button = &canvas->colorButton;
        const auto at = [&](QPoint canvasPoint) { return button->mapFrom(canvas.get(), canvasPoint); };
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 14));
        for (const QPoint point : { QPoint(80, 80), QPoint(140, 120), QPoint(180, 150), QPoint(230, 160) }) {
            QTest::mouseMove(button, at(point));
        }
        const auto model = canvas->store().model();
        const auto* picking = std::any_cast<PickerToolState>(&model.scratchState);
        ASSERT_TRUE(picking);
        EXPECT_EQ(picking->fillColor, model::Color::solid(Qt::darkGreen));
        saveScreenshot(*canvas, QStringLiteral("drawing-canvas-picker"), appearance);
        QTest::mouseMove(button, at(QPoint(150, 150)));
        QTest::mouseRelease(button, Qt::LeftButton, {}, at(QPoint(150, 150)));
        EXPECT_EQ(canvas->store().model().document.fillColor, model::Color::solid(Qt::red));
        EXPECT_FALSE(canvas->store().model().hasScratch());
        EXPECT_EQ(elementCount(*canvas), 2u);
    }
}

TEST_F(CanvasToolsTest, CtrlWheelZoomsAtThePointerAndTheMiddleButtonPans)
{
    auto canvas = show({ square(-50, -50, 100, Qt::red) });
    const QPointF under = canvas->viewToCanvasTransform().map(QPointF(300, 200));
    platform::ui::testing::ctrlWheel(canvas.get(), QPoint(300, 200), 1);
    ASSERT_TRUE(waitFor([&] { return !canvas->store().model().hasScratch(); }));
    EXPECT_NEAR(canvas->store().model().document.viewScale, 1.2, 1e-9);
    const QPointF after = canvas->viewToCanvasTransform().map(QPointF(300, 200));
    EXPECT_NEAR(after.x(), under.x(), 1e-6);
    EXPECT_NEAR(after.y(), under.y(), 1e-6);

    const QPointF centre = canvas->store().model().document.viewCenter;
    platform::ui::testing::mouseDrag(canvas.get(), QPoint(200, 150), QPoint(260, 150), Qt::MiddleButton, 6);
    // The pan counts from where it was recognized, past its hysteresis.
    EXPECT_LT(canvas->store().model().document.viewCenter.x(), centre.x() - 20);
    EXPECT_GE(canvas->store().model().document.viewCenter.x(), centre.x() - 60 / 1.2 - 1e-6);
    EXPECT_EQ(elementCount(*canvas), 1u) << "panning draws nothing";
}

} // namespace
