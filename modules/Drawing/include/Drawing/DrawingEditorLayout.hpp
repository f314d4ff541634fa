#pragma once

#include <platform/ui/Traits.hpp>

#include <QRect>

#include <array>
#include <optional>

namespace drawing {

// The upper bar's height: a presenting navigation bar's height but at least 40; otherwise 40 on vertically
// compact screens and 44 elsewhere.
[[nodiscard]] int drawingEditorUpperBarHeight(
    std::optional<int> navigationBarHeight, const platform::ui::TraitCollection& traits);

inline constexpr int drawingTimelineHeight = 60;

// The drawing editor's frames, top to bottom inside the safe area: the upper bar, the canvas, the lower bar and
// the frame strip (pushed `timelineOffset` below its place, 0 shown and 60 collapsed, the canvas growing by as
// much), and the four bands outside the safe area.
struct DrawingEditorLayout {
    QRect upperBar;
    QRect canvas;
    QRect lowerBar;
    QRect timeline;
    // Top, left, right, bottom.
    std::array<QRect, 4> fillers;
};
[[nodiscard]] DrawingEditorLayout drawingEditorLayout(const QRect& view, const QRect& safeArea, int upperBarHeight,
    int lowerBarHeight, double timelineOffset);

} // namespace drawing
