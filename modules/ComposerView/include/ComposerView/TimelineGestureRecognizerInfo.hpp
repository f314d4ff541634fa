#pragma once

#include <ComposerView/TimelineTrackOperation.hpp>

#include <platform/ui/GestureRecognizer.hpp>

#include <QPointF>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace composer_view {

class TimelineScrollView;

// One event of the timeline recognizer: what it grabbed at touch-down and where the finger is now.
struct TimelineGestureRecognizerInfo {
    platform::ui::GestureState state = platform::ui::GestureState::possible;
    std::optional<QUuid> selectedComposedElementId;
    TimelineTrackOperation operation = TimelineTrackOperation::none;
    std::optional<std::int64_t> nodeIndex;
    // In the scroll view's content; infinite when no touch is tracked.
    QPointF location { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };
    // Not owned: the recognizer's view, alive while its events are handled.
    TimelineScrollView* scrollView = nullptr;
    // Asks for one more changed event 0.05 s later; false when a repeat is already pending (or none can be
    // made), so that an auto-scroll step is taken at most once per repeat period.
    std::function<bool()> pulse;
};

} // namespace composer_view
