#include "Drawing/DrawingEditorLayout.hpp"

#include <algorithm>
#include <cmath>

namespace drawing {

int drawingEditorUpperBarHeight(std::optional<int> navigationBarHeight, const platform::ui::TraitCollection& traits)
{
    if (navigationBarHeight) {
        return std::max(40, *navigationBarHeight);
    }
    return traits.verticalSizeClass == platform::ui::SizeClass::compact ? 40 : 44;
}

DrawingEditorLayout drawingEditorLayout(const QRect& view, const QRect& safeArea, int upperBarHeight,
    int lowerBarHeight, double timelineOffset)
{
    const int offset = static_cast<int>(std::lround(timelineOffset));
    const int safeBottom = safeArea.y() + safeArea.height();
    const int viewBottom = view.y() + view.height();
    DrawingEditorLayout layout;
    layout.upperBar = QRect(safeArea.x(), safeArea.y(), safeArea.width(), upperBarHeight);
    layout.timeline
        = QRect(safeArea.x(), safeBottom + offset - drawingTimelineHeight, safeArea.width(), drawingTimelineHeight);
    layout.lowerBar = QRect(safeArea.x(), layout.timeline.y() - lowerBarHeight, safeArea.width(), lowerBarHeight);
    const int canvasTop = layout.upperBar.y() + upperBarHeight;
    layout.canvas = QRect(safeArea.x(), canvasTop, safeArea.width(), std::max(0, layout.lowerBar.y() - canvasTop));
    layout.fillers = {
        QRect(view.x(), view.y(), view.width(), safeArea.y() - view.y()),
        QRect(view.x(), safeArea.y(), safeArea.x() - view.x(), safeArea.height()),
        QRect(safeArea.x() + safeArea.width(), safeArea.y(), view.x() + view.width() - safeArea.x() - safeArea.width(),
            safeArea.height()),
        QRect(view.x(), safeBottom, view.width(), viewBottom - safeBottom),
    };
    return layout;
}

} // namespace drawing
