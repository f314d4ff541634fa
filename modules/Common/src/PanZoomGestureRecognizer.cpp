#include <Common/PanZoomGestureRecognizer.hpp>

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace common {

using platform::ui::GestureState;
using platform::ui::Touch;
using platform::ui::TouchType;
using platform::ui::ZoomPhase;
using platform::ui::ZoomStep;

namespace {

std::vector<Touch> remaining(const std::vector<Touch>& held, const std::vector<Touch>& lifted)
{
    std::vector<Touch> kept;
    for (const Touch& touch : held) {
        const bool gone
            = std::any_of(lifted.begin(), lifted.end(), [&](const Touch& other) { return other.id == touch.id; });
        if (!gone && kept.size() < 2) {
            kept.push_back(touch);
        }
    }
    return kept;
}

} // namespace

PanZoomGestureRecognizer::PanZoomGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

bool PanZoomGestureRecognizer::acceptsTouch(const Touch&) const
{
    return true;
}

QPointF PanZoomGestureRecognizer::centroidOf(const std::vector<Touch>& lifted) const
{
    const auto kept = remaining(touches(), lifted);
    QPointF sum;
    for (const Touch& touch : kept) {
        sum += touch.globalPosition;
    }
    return kept.empty() ? reported_ : sum / static_cast<double>(kept.size());
}

double PanZoomGestureRecognizer::spreadOf(const std::vector<Touch>& lifted) const
{
    const auto kept = remaining(touches(), lifted);
    return kept.size() < 2 ? 0.0 : QLineF(kept[0].globalPosition, kept[1].globalPosition).length();
}

QPointF PanZoomGestureRecognizer::location(const QWidget* view) const
{
    return view != nullptr ? view->mapFromGlobal(reported_) : reported_;
}

bool PanZoomGestureRecognizer::hasEnoughTouches() const
{
    const auto& held = touches();
    if (held.size() == 1 && held.front().type == TouchType::middleButton) {
        return true;
    }
    return singleTouchAllowed_ ? !held.empty() : held.size() >= 2;
}

void PanZoomGestureRecognizer::rebase(const std::vector<Touch>& lifted)
{
    // The reported location and scale carry on from where they were.
    offset_ = reported_ - centroidOf(lifted);
    baseScale_ = scale_;
    const double spread = spreadOf(lifted);
    startSpread_ = spread;
}

void PanZoomGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    // The left mouse button and a pen never bring a second finger: a gesture that needs two fails at once, so
    // that the strokes and taps waiting for it go ahead while the button is still down.
    const bool singlePointer = std::any_of(touches.begin(), touches.end(),
        [](const Touch& touch) { return touch.type == TouchType::mouse || touch.type == TouchType::pencil; });
    if (!singleTouchAllowed_ && singlePointer) {
        setState(GestureState::failed);
        return;
    }
    if (numberOfTouches() == static_cast<int>(touches.size())) {
        // The first touches of the gesture.
        offset_ = {};
        scale_ = 1.0;
        reported_ = centroidOf({});
        start_ = reported_;
        rebase({});
        return;
    }
    rebase({});
}

void PanZoomGestureRecognizer::touchesMoved(const std::vector<Touch>&)
{
    reported_ = centroidOf({}) + offset_;
    const double spread = spreadOf({});
    if (spread > 0.0 && startSpread_ > 0.0) {
        scale_ = baseScale_ * spread / startSpread_;
    }
    if (state() == GestureState::possible) {
        if (!hasEnoughTouches()) {
            return;
        }
        const bool panned = QLineF(start_, reported_).length() >= panHysteresis;
        const bool pinched = spread > 0.0 && std::abs(spread - startSpread_) >= pinchHysteresis;
        if (panned || pinched) {
            setState(GestureState::began);
        }
        return;
    }
    setState(GestureState::changed);
}

void PanZoomGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    const int left = numberOfTouches() - static_cast<int>(touches.size());
    const bool active = state() == GestureState::began || state() == GestureState::changed;
    if (left == 0) {
        setState(active ? GestureState::ended : GestureState::failed);
        return;
    }
    if (active && !singleTouchAllowed_ && left < 2) {
        setState(GestureState::ended);
        return;
    }
    rebase(touches);
}

void PanZoomGestureRecognizer::zoom(ZoomPhase phase, double factor, const QPointF& globalPosition)
{
    reported_ = globalPosition;
    const ZoomStep step = zoomStep(phase, scale_, factor);
    scale_ = step.scale;
    setState(step.state);
}

void PanZoomGestureRecognizer::reset()
{
    offset_ = {};
    scale_ = 1.0;
    baseScale_ = 1.0;
    startSpread_ = 0.0;
}

} // namespace common
