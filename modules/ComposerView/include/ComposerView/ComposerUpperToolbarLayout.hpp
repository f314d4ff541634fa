#pragma once

#include <QRectF>
#include <QSizeF>

namespace composer_view {

// Where the editor's upper toolbar places its groups on a bar of a given size. One row: back, reset view, undo
// and redo, the capture group and the properties group across the whole height, separated by flexible spacers.
// Compact width with regular height: back and the capture group on a top row, reset, undo and redo and the
// properties group on a bottom row, 44 points each.
struct ComposerUpperToolbarLayout {
    static constexpr double rowHeight = 44;

    QRectF back;
    QRectF resetView;
    QRectF undoView;
    QRectF captureView;
    // In place; the slide moves it from here.
    QRectF propertiesView;
    // The flexible spacer of the active arrangement.
    double spacer = 0;
};

[[nodiscard]] ComposerUpperToolbarLayout composerUpperToolbarLayout(const QSizeF& size, bool isCompactRegular);

// The properties group's place while it slides: `slidOut` says which edge pins it (its leading edge to the bar's
// trailing edge when slid out, its trailing edge otherwise), `offset` is that pin's constant.
[[nodiscard]] QRectF slidPropertiesView(const QRectF& inPlace, double barWidth, bool slidOut, double offset);

} // namespace composer_view
