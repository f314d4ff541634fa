#include <platform/ui/SwipeGestureRecognizer.hpp>

#include <cmath>

namespace platform::ui {

SwipeGestureRecognizer::SwipeGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
}

void SwipeGestureRecognizer::touchesBegan(const std::vector<Touch>&)
{
    if (numberOfTouches() > touchesRequired_) {
        setState(GestureState::failed);
        return;
    }
    start_ = location(nullptr);
}

void SwipeGestureRecognizer::touchesMoved(const std::vector<Touch>&)
{
    if (numberOfTouches() != touchesRequired_) {
        return;
    }
    const QPointF moved = location(nullptr) - start_;
    const struct {
        Direction direction;
        double along;
        double across;
    } axes[] = {
        { right, moved.x(), moved.y() },
        { left, -moved.x(), moved.y() },
        { down, moved.y(), moved.x() },
        { up, -moved.y(), moved.x() },
    };
    bool anyStillPossible = false;
    for (const auto& axis : axes) {
        if ((direction_ & axis.direction) == 0) {
            continue;
        }
        const bool straight = std::abs(axis.across) <= std::max(minimumDistance / 2.0, axis.along / 2.0);
        if (straight && axis.along >= minimumDistance) {
            setState(GestureState::ended);
            return;
        }
        anyStillPossible = anyStillPossible || (straight && axis.along > -minimumDistance / 2.0);
    }
    if (!anyStillPossible) {
        setState(GestureState::failed);
    }
}

void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch>&)
{
    setState(GestureState::failed);
}

} // namespace platform::ui
