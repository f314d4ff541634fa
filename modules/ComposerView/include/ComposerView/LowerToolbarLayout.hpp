#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

namespace composer_view {

// Where the lower toolbar's views stand on a bar of a given size. One 44-point row in most traits: the time
// label under the playhead cursor with the play button beside it, the resize handle at the leading edge, the
// edit cell and the three tool buttons at the trailing end. Compact width with regular height: two rows, the
// tools on top, the time label below, the handle out of view.
struct LowerToolbarLayout {
    static constexpr double rowHeight = 44;

    QRectF labelView;
    QRectF timeLabel;
    QRectF playButton;
    QRectF editCell;
    QRectF editButton;
    QRectF toolStack;
    std::array<QRectF, 3> toolButtons;
    std::optional<QRectF> resizeHandle;
};

// `cursorCenterX` is the playhead cursor's centre in the bar's coordinates.
[[nodiscard]] LowerToolbarLayout lowerToolbarLayout(
    const QSizeF& size, bool isCompactRegular, bool hasResizeHandle, double cursorCenterX);

} // namespace composer_view
