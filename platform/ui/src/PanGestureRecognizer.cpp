#include <platform/ui/PanGestureRecognizer.hpp>

#include <QLineF>

#include <algorithm>

namespace platform::ui {

PanGestureRecognizer::PanGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

bool PanGestureRecognizer::acceptsTouch(const Touch&) const
{
    return true;
}

bool PanGestureRecognizer::isMiddleButtonPan() const
{
    return numberOfTouches() == 1 && touches().front().type == TouchType::middleButton;
}

QPointF PanGestureRecognizer::centroid() const
{
    return location(nullptr);
}

void PanGestureRecognizer::rebase()
{
    // Keep the translation where it was: move the origin by however far the centroid jumped.
    const QPointF now = centroid();
    origin_ += now - lastCentroid_;
    lastCentroid_ = now;
}

QPointF PanGestureRecognizer::translation(const QWidget* view) const
{
    const QPointF global = lastCentroid_ - origin_;
    if (view == nullptr) {
        return global;
    }
    return view->mapFromGlobal(global) - view->mapFromGlobal(QPointF(0, 0));
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const QWidget* view)
{
    const QPointF global
        = view == nullptr ? translation : view->mapToGlobal(translation) - view->mapToGlobal(QPointF(0, 0));
    origin_ = lastCentroid_ - global;
}

QPointF PanGestureRecognizer::velocity(const QWidget*) const
{
    return velocity_;
}

void PanGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    const bool middle = touches.front().type == TouchType::middleButton;
    if (middle && numberOfTouches() > 1) {
        // The middle button pans alone.
        return;
    }
    if (numberOfTouches() == static_cast<int>(touches.size())) {
        origin_ = centroid();
        lastCentroid_ = origin_;
        lastTime_ = touches.front().timestamp;
        velocity_ = {};
        return;
    }
    rebase();
    if (numberOfTouches() > maximumTouches_ && state() == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    const QPointF now = centroid();
    const double time = touches.front().timestamp;
    if (time > lastTime_) {
        velocity_ = (now - lastCentroid_) / (time - lastTime_);
    }
    lastTime_ = time;
    lastCentroid_ = now;
    if (state() == GestureState::possible) {
        const bool enoughTouches
            = isMiddleButtonPan() || (numberOfTouches() >= minimumTouches_ && numberOfTouches() <= maximumTouches_);
        if (enoughTouches && QLineF(origin_, now).length() >= hysteresis) {
            // Report the translation from where the touches went down.
            setState(GestureState::began);
        }
        return;
    }
    setState(GestureState::changed);
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    const int remaining = numberOfTouches() - static_cast<int>(touches.size());
    if (state() == GestureState::possible) {
        if (remaining == 0) {
            setState(GestureState::failed);
        }
        return;
    }
    if (remaining < minimumTouches_) {
        setState(GestureState::ended);
        return;
    }
    // Fingers lifted but enough remain: carry on from the remaining centroid.
    QPointF sum;
    int count = 0;
    for (const Touch& touch : this->touches()) {
        const bool lifted
            = std::any_of(touches.begin(), touches.end(), [&](const Touch& gone) { return gone.id == touch.id; });
        if (!lifted) {
            sum += touch.globalPosition;
            ++count;
        }
    }
    const QPointF remainingCentroid = sum / static_cast<double>(count);
    origin_ += remainingCentroid - lastCentroid_;
    lastCentroid_ = remainingCentroid;
}

void PanGestureRecognizer::reset()
{
    origin_ = {};
    lastCentroid_ = {};
    velocity_ = {};
}

} // namespace platform::ui
