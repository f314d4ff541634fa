#pragma once

#include <ComposerView/TimelineTrackOperation.hpp>

#include <Model/CompositionDocument.hpp>

#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace composer_view {

// What a finger resting on the timeline grabbed: a layer to move, or a node of the selected layer to retime.
struct TimelineGrab {
    QUuid composedElementId;
    TimelineTrackOperation operation = TimelineTrackOperation::none;
    // The node for a trim; -1 for a move.
    std::int64_t nodeIndex = -1;

    friend bool operator==(const TimelineGrab&, const TimelineGrab&) = default;
};

// Reach of a touch, in points: the selected layer from its ends, another layer, a node of the selected layer.
inline constexpr double selectedLayerReach = 60;
inline constexpr double otherLayerReach = 20;
inline constexpr double nodeReach = 16;

// The layer (and node) under a touch at `location` in the timeline strip of size `viewSize`; none when the
// touch is on no layer.
[[nodiscard]] std::optional<TimelineGrab> timelineGrab(const model::CompositionDocument& document,
    bool isSimpleUIStyle, const QSizeF& viewSize, const QPointF& location);

} // namespace composer_view
