#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <QPointF>

#include <cstdint>
#include <optional>
#include <vector>

namespace composer_view {

enum class TouchEventType : std::int64_t { began = 0, moved = 1, ended = 2, cancelled = 3 };

[[nodiscard]] constexpr std::optional<TouchEventType> touchEventTypeFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<TouchEventType>(raw);
}

enum class TouchEventGesture : std::int64_t { tap = 0 };

// One snapshot of the canvas's multi-finger gesture: where every active finger is after the change, in the
// recognizer's view. The order of `locations` stays the same while the set of fingers does not change.
struct TouchEvent {
    TouchEventType type = TouchEventType::began;
    std::vector<QPointF> locations;
    // Seconds, from the input event.
    double timestamp = 0;
    // True when fingers came, went or were promoted; false for moves.
    bool touchSetChanged = false;
    // `tap` on an end that removed a finger that had only tapped.
    std::optional<TouchEventGesture> gesture;
    // Slot for a pen's touch; this recognizer leaves it empty.
    std::optional<platform::ui::Touch> stylusTouch;
};

} // namespace composer_view
