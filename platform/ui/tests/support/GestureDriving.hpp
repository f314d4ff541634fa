#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::ui::testing {

// A shown top-level view of a fixed size for gestures to run on.
class GestureStage {
public:
    explicit GestureStage(QSize size = QSize(400, 300))
    {
        window.resize(size);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window, 20000);
    }

    QWidget window;
    bool exposed = false;
};

// The states a recognizer reports through its actions, in order.
class ActionLog {
public:
    explicit ActionLog(GestureRecognizer& recognizer)
    {
        QObject::connect(&recognizer, &GestureRecognizer::action, &recognizer,
            [this](GestureState state) { states.push_back(state); });
    }

    std::vector<GestureState> states;
};

// The touch screen that simulated touches come from (one per process, as the toolkit keeps it).
inline QPointingDevice* touchScreen()
{
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

// Touches on one widget that remember where each finger is, so that a later step can keep a finger still
// (stationary) while others move: every step must list every finger that is down. Commit each step, and give
// each point with the widget it is in.
// The touches go to the widget's window itself: a child widget has no window handle, and without one Qt asks
// the X server which window lies under the point, where another test's window may be on top.
inline QTest::QTouchEventWidgetSequence touchSequence(QWidget* widget)
{
    return QTest::touchEvent(widget->window(), touchScreen(), false);
}

// One finger from `from` to `to` in `steps` moves, then lifted (unless `lift` is false).
inline void touchDrag(QTest::QTouchEventWidgetSequence& touches, QWidget* widget, int id, QPoint from, QPoint to,
    int steps = 4, bool lift = true)
{
    touches.press(id, from, widget).commit();
    for (int step = 1; step <= steps; ++step) {
        touches.move(id, from + (to - from) * step / steps, widget).commit();
    }
    if (lift) {
        touches.release(id, to, widget).commit();
    }
}

inline void touchDrag(QWidget* widget, int id, QPoint from, QPoint to, int steps = 4)
{
    auto touches = touchSequence(widget);
    touchDrag(touches, widget, id, from, to, steps, true);
}

// The mouse pressed at `from`, moved to `to` in steps, released there.
inline void mouseDrag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, int steps = 4)
{
    QTest::mousePress(widget, button, {}, from);
    for (int step = 1; step <= steps; ++step) {
        QTest::mouseMove(widget, from + (to - from) * step / steps);
    }
    QTest::mouseRelease(widget, button, {}, to);
}

// One notch of the wheel with Ctrl held (a pinch on a desktop); negative notches zoom out.
inline void ctrlWheel(QWidget* widget, QPoint at, double notches)
{
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, static_cast<int>(120 * notches)), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace platform::ui::testing
