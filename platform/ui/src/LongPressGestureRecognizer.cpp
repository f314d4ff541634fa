#include <platform/ui/LongPressGestureRecognizer.hpp>

#include <QLineF>

namespace platform::ui {

LongPressGestureRecognizer::LongPressGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(minimumPressDuration_);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (numberOfTouches() == touchesRequired_) {
            setState(GestureState::began);
        }
    });
}

void LongPressGestureRecognizer::setMinimumPressDuration(int milliseconds)
{
    minimumPressDuration_ = std::max(0, milliseconds);
    timer_.setInterval(minimumPressDuration_);
}

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    if (numberOfTouches() > touchesRequired_) {
        setState(state() == GestureState::possible ? GestureState::failed : GestureState::cancelled);
        return;
    }
    if (numberOfTouches() == touchesRequired_) {
        start_ = location(nullptr);
        // Ctrl+click is the mouse's long press without the wait.
        const bool ctrlClick = touches.size() == 1 && touches.front().type == TouchType::mouse
            && touches.front().modifiers.testFlag(Qt::ControlModifier);
        if (ctrlClick) {
            setState(GestureState::began);
            return;
        }
        timer_.start();
    }
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch>&)
{
    if (state() == GestureState::possible) {
        if (QLineF(start_, location(nullptr)).length() > allowableMovement_) {
            timer_.stop();
            setState(GestureState::failed);
        }
        return;
    }
    setState(GestureState::changed);
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch>&)
{
    timer_.stop();
    setState(state() == GestureState::possible ? GestureState::failed : GestureState::ended);
}

void LongPressGestureRecognizer::reset()
{
    timer_.stop();
}

} // namespace platform::ui
