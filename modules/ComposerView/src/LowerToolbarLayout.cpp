#include <ComposerView/LowerToolbarLayout.hpp>

#include <algorithm>

namespace composer_view {

namespace {

constexpr double row = LowerToolbarLayout::rowHeight;
constexpr double timeLabelWidth = 160;
constexpr double playOffset = 172;
constexpr double stackWidth = 164;
constexpr double stackTrailingMargin = 8;
constexpr double spacing = 1;
constexpr double editButtonWidth = 52;

} // namespace

LowerToolbarLayout lowerToolbarLayout(
    const QSizeF& size, bool isCompactRegular, bool hasResizeHandle, double cursorCenterX)
{
    LowerToolbarLayout layout;
    const double width = size.width();
    layout.labelView = QRectF(0, 0, width, isCompactRegular ? 2 * row : row);
    layout.timeLabel
        = QRectF(cursorCenterX - timeLabelWidth / 2, layout.labelView.bottom() - row, timeLabelWidth, row);
    layout.playButton = QRectF(layout.timeLabel.left() + playOffset, layout.timeLabel.top(), row, row);

    // The stack gives way (it is the weaker wish) so that the edit cell keeps 44 points after the play button
    // on one row; the cell is as wide as one tool button.
    double stack = stackWidth;
    if (!isCompactRegular) {
        const double room = width - stackTrailingMargin - spacing - (layout.playButton.right() + row);
        stack = std::clamp((3 * room + 2 * spacing) / 4, 0.0, stackWidth);
    }
    const double buttonWidth = std::max(0.0, (stack - 2 * spacing) / 3);
    layout.toolStack = QRectF(width - stackTrailingMargin - stack, 0, stack, row);
    for (std::size_t i = 0; i < layout.toolButtons.size(); ++i) {
        layout.toolButtons[i]
            = QRectF(layout.toolStack.left() + static_cast<double>(i) * (buttonWidth + spacing), 0, buttonWidth, row);
    }
    layout.editCell = QRectF(layout.toolStack.left() - spacing - buttonWidth, 0, buttonWidth, row);
    layout.editButton
        = QRectF(layout.editCell.center().x() - editButtonWidth / 2, layout.editCell.top(), editButtonWidth, row);
    if (hasResizeHandle) {
        const double leading = isCompactRegular ? -17 : 13.5;
        layout.resizeHandle = QRectF(leading, size.height() / 2 - 12.5, 17, 25);
    }
    return layout;
}

} // namespace composer_view
