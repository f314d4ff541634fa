#pragma once

#include <Model/Composition.hpp>
#include <Model/CompositionDocument.hpp>

#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

namespace composer_view {

struct TimelineState;

// One stripe of the timeline, top row first.
struct TimelineRow {
    double y = 0;
    double height = 0;

    friend bool operator==(const TimelineRow&, const TimelineRow&) = default;
};

// Where the timeline draws its cursor and rows, and how far it scrolls.
struct TimelineLayout {
    // The cursor's x within the visible width.
    double cursorX = 0;
    // Only the selected layer's tiles are shown.
    bool isSingleLayerMode = false;
    std::int64_t firstLayerIndex = 0;
    // The layer index of the top row; -1 for an empty composition in the advanced style.
    std::int64_t lastLayerIndex = -1;
    QSizeF contentSize;
    std::vector<TimelineRow> rows;

    friend bool operator==(const TimelineLayout&, const TimelineLayout&) = default;
};

// Whose existing tiles reload their images with a layout; new tiles always load theirs.
enum class ThumbnailRefresh { none, selected, all };

// The content width: an hour of timeline, or the composition's end plus a minute when that is later, plus one
// view width, so that every layer can be scrolled under the cursor.
[[nodiscard]] double timelineContentWidth(const model::Composition& composition, double viewWidth);

// The rows of the simple style: the project's stored count, or more when it holds layers above them.
[[nodiscard]] std::int64_t simpleStyleRowCount(const model::CompositionDocument& document);

// The layer index of the timeline's top row: the simple style's top row, or the highest layer of the advanced
// style (none for an empty composition).
[[nodiscard]] std::optional<std::int64_t> topLayerIndex(
    const model::CompositionDocument& document, bool isSimpleUIStyle);

// The height of a collapsed row in the simple style at a timeline height: 10 when compact, 45 when expanded.
[[nodiscard]] double collapsedRowHeight(double timelineHeight);

[[nodiscard]] TimelineLayout makeLayout(const model::CompositionDocument& document, const TimelineState* timelineState,
    const QSizeF& viewSize, bool isSimpleUIStyle, bool isSingleLayerMode);

} // namespace composer_view
