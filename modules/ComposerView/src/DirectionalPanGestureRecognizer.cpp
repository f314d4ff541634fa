#include <ComposerView/DirectionalPanGestureRecognizer.hpp>

#include <cmath>

namespace composer_view {

using platform::ui::GestureState;
using platform::ui::Touch;

DirectionalPanGestureRecognizer::DirectionalPanGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

void DirectionalPanGestureRecognizer::touchesBegan(const std::vector<Touch>& /*touches*/)
{
    startLocation_ = location(view());
}

void DirectionalPanGestureRecognizer::touchesMoved(const std::vector<Touch>& /*touches*/)
{
    if (state() != GestureState::possible) {
        setState(GestureState::changed);
        return;
    }
    const QPointF moved = location(view()) - startLocation_;
    if (std::abs(moved.x()) >= decisionDistance) {
        decide(DirectionalPanGestureRecognizerDirection::horizontal);
    } else if (std::abs(moved.y()) >= decisionDistance) {
        decide(DirectionalPanGestureRecognizerDirection::vertical);
    }
}

void DirectionalPanGestureRecognizer::decide(DirectionalPanGestureRecognizerDirection movedAlong)
{
    ++operationId_;
    setState(movedAlong == direction_ ? GestureState::began : GestureState::failed);
}

void DirectionalPanGestureRecognizer::touchesEnded(const std::vector<Touch>& /*touches*/)
{
    const bool isUnderWay = state() == GestureState::began || state() == GestureState::changed;
    setState(isUnderWay ? GestureState::ended : GestureState::failed);
}

void DirectionalPanGestureRecognizer::touchesCancelled(const std::vector<Touch>& /*touches*/)
{
    const bool isUnderWay = state() == GestureState::began || state() == GestureState::changed;
    setState(isUnderWay ? GestureState::cancelled : GestureState::failed);
}

} // namespace composer_view
