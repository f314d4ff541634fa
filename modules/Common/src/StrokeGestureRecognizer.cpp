#include <Common/StrokeGestureRecognizer.hpp>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineF>

#include <algorithm>

namespace common {

using platform::ui::GestureState;
using platform::ui::Touch;

namespace {

bool isActive(GestureState state)
{
    return state == GestureState::began || state == GestureState::changed;
}

} // namespace

StrokeGestureRecognizer::StrokeGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
    // Shift reaches the focused widget, which need not be the stroke's view: watch the whole application.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

bool StrokeGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    const bool isPress = event->type() == QEvent::KeyPress;
    if (isPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A key event the widget leaves unaccepted comes by again for each parent: only a change counts.
        if (key->key() == Qt::Key_Shift && !key->isAutoRepeat() && isPress != shiftDown_) {
            shiftDown_ = isPress;
            if (primaryId_) {
                altMode_ = !altMode_;
                if (isActive(state())) {
                    setState(GestureState::changed);
                }
            }
        }
    }
    return GestureRecognizer::eventFilter(watched, event);
}

bool StrokeGestureRecognizer::contains(const std::vector<Touch>& touches, int id)
{
    return std::any_of(touches.begin(), touches.end(), [id](const Touch& touch) { return touch.id == id; });
}

const Touch* StrokeGestureRecognizer::primaryTouch() const
{
    if (!primaryId_) {
        return nullptr;
    }
    const auto& held = touches();
    const auto it
        = std::find_if(held.begin(), held.end(), [this](const Touch& touch) { return touch.id == *primaryId_; });
    return it == held.end() ? nullptr : &*it;
}

QPointF StrokeGestureRecognizer::primaryTouchLocation(const QWidget* view) const
{
    const Touch* touch = primaryTouch();
    return touch != nullptr ? touch->location(view) : QPointF(0, 0);
}

std::optional<Touch> StrokeGestureRecognizer::primaryTouchType() const
{
    const Touch* touch = primaryTouch();
    if (touch == nullptr || touch->type != platform::ui::TouchType::pencil) {
        return std::nullopt;
    }
    return *touch;
}

void StrokeGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    if (!primaryId_) {
        if (touches.size() != 1 || numberOfTouches() != 1) {
            setState(GestureState::failed);
            return;
        }
        primaryId_ = touches.front().id;
        startPoint_ = touches.front().location(view());
        shiftDown_ = touches.front().modifiers.testFlag(Qt::ShiftModifier);
        altMode_ = shiftDown_;
        extraPoints_.clear();
        if (minimumDistance_ <= 0.0) {
            setState(GestureState::began);
        }
        return;
    }
    if (!isActive(state())) {
        // A second finger before the stroke began: not a stroke.
        setState(GestureState::failed);
        return;
    }
    secondaryId_ = touches.front().id;
    altMode_ = !altMode_;
    setState(GestureState::changed);
}

void StrokeGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    if (!primaryId_ || !contains(touches, *primaryId_)) {
        return;
    }
    const QPointF location = primaryTouchLocation(view());
    if (state() == GestureState::possible) {
        if (QLineF(startPoint_, location).length() >= minimumDistance_) {
            setState(GestureState::began);
        } else {
            extraPoints_.push_back(location);
        }
        return;
    }
    setState(GestureState::changed);
}

void StrokeGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    if (secondaryId_ && contains(touches, *secondaryId_)) {
        secondaryId_.reset();
    }
    if (!primaryId_ || !contains(touches, *primaryId_)) {
        return;
    }
    setState(isActive(state()) ? GestureState::ended : GestureState::failed);
}

void StrokeGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    if (!primaryId_ || !contains(touches, *primaryId_)) {
        return;
    }
    setState(isActive(state()) ? GestureState::cancelled : GestureState::failed);
}

void StrokeGestureRecognizer::reset()
{
    primaryId_.reset();
    secondaryId_.reset();
    extraPoints_.clear();
    altMode_ = false;
}

} // namespace common
