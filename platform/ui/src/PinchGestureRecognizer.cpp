#include <platform/ui/PinchGestureRecognizer.hpp>

#include <QLineF>

#include <cmath>

namespace platform::ui {

PinchGestureRecognizer::PinchGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

double PinchGestureRecognizer::spread() const
{
    const auto& held = touches();
    return held.size() < 2 ? 0.0 : QLineF(held[0].globalPosition, held[1].globalPosition).length();
}

QPointF PinchGestureRecognizer::location(const QWidget* view) const
{
    if (zoomPosition_) {
        return view != nullptr ? view->mapFromGlobal(*zoomPosition_) : *zoomPosition_;
    }
    return GestureRecognizer::location(view);
}

void PinchGestureRecognizer::touchesBegan(const std::vector<Touch>&)
{
    if (numberOfTouches() == 2) {
        startSpread_ = spread() / scale_;
    } else if (numberOfTouches() > 2 && state() == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void PinchGestureRecognizer::touchesMoved(const std::vector<Touch>&)
{
    if (numberOfTouches() != 2 || startSpread_ <= 0.0) {
        return;
    }
    const double now = spread();
    if (state() == GestureState::possible) {
        if (std::abs(now - startSpread_) < hysteresis) {
            return;
        }
        scale_ = now / startSpread_;
        setState(GestureState::began);
        return;
    }
    scale_ = now / startSpread_;
    setState(GestureState::changed);
}

void PinchGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    const int remaining = numberOfTouches() - static_cast<int>(touches.size());
    if (remaining < 2) {
        setState(state() == GestureState::possible ? (remaining == 0 ? GestureState::failed : GestureState::possible)
                                                   : GestureState::ended);
    }
}

void PinchGestureRecognizer::zoom(ZoomPhase phase, double factor, const QPointF& globalPosition)
{
    zoomPosition_ = globalPosition;
    const ZoomStep step = zoomStep(phase, scale_, factor);
    scale_ = step.scale;
    setState(step.state);
}

void PinchGestureRecognizer::reset()
{
    startSpread_ = 0.0;
    scale_ = 1.0;
    zoomPosition_.reset();
}

} // namespace platform::ui
