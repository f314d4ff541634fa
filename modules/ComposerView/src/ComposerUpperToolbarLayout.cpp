#include <ComposerView/ComposerUpperToolbarLayout.hpp>

#include <algorithm>

namespace composer_view {

namespace {

constexpr double row = ComposerUpperToolbarLayout::rowHeight;
constexpr double backWidth = 52;
constexpr double buttonWidth = 44;
constexpr double undoWidth = 88;
constexpr double captureWidth = 241;

} // namespace

ComposerUpperToolbarLayout composerUpperToolbarLayout(const QSizeF& size, bool isCompactRegular)
{
    ComposerUpperToolbarLayout layout;
    const double width = size.width();
    const double height = size.height();
    if (!isCompactRegular) {
        // back s reset s undo s capture 1.5s properties(1.5s + 184) spans the width.
        const double s = std::max(0.0, (width - 609) / 6);
        layout.spacer = s;
        double x = 0;
        layout.back = QRectF(x, 0, backWidth, height);
        x += backWidth + s;
        layout.resetView = QRectF(x, 0, buttonWidth, height);
        x += buttonWidth + s;
        layout.undoView = QRectF(x, 0, undoWidth, height);
        x += undoWidth + s;
        layout.captureView = QRectF(x, 0, captureWidth, height);
        const double propertiesWidth = 1.5 * s + 184;
        layout.propertiesView = QRectF(width - propertiesWidth, 0, propertiesWidth, height);
        return layout;
    }
    // Bottom row: s reset s undo s s properties(s + 132); top row: back s' capture s'.
    const double s = std::max(0.0, (width - 264) / 4);
    layout.spacer = s;
    const double bottom = height - row;
    layout.resetView = QRectF(s, bottom, buttonWidth, row);
    layout.undoView = QRectF(2 * s + buttonWidth, bottom, undoWidth, row);
    const double propertiesWidth = s + 132;
    layout.propertiesView = QRectF(width - propertiesWidth, bottom, propertiesWidth, row);
    const double topSpacer = std::max(0.0, (width - backWidth - captureWidth) / 2);
    layout.back = QRectF(0, 0, backWidth, row);
    layout.captureView = QRectF(backWidth + topSpacer, 0, captureWidth, row);
    return layout;
}

QRectF slidPropertiesView(const QRectF& inPlace, double barWidth, bool slidOut, double offset)
{
    const double left = slidOut ? barWidth + offset : barWidth + offset - inPlace.width();
    return QRectF(left, inPlace.top(), inPlace.width(), inPlace.height());
}

} // namespace composer_view
