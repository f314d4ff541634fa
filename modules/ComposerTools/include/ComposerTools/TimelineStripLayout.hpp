#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>

namespace composer_tools {

// The strip's geometry for a playhead tick: tiles of 60 ticks (72 points) after a cursor a quarter in from the
// left, and the window of tiles to keep, from 16 tiles before the left edge to the right edge.
struct TimelineStripWindow {
    // Cursor x in the view.
    double cursorX = 0;
    QSizeF contentSize;
    // Tiles to keep, by index; empty when lastWanted < firstWanted.
    std::int64_t firstWanted = 0;
    std::int64_t lastWanted = -1;
};

[[nodiscard]] TimelineStripWindow timelineStripWindow(std::int64_t tick, double viewWidth, std::int64_t duration);

// Tile i's frame in the content: from the cursor, 72 points wide, cut at the layer's end.
[[nodiscard]] QRectF timelineTileFrame(std::int64_t index, double cursorX, std::int64_t duration);

} // namespace composer_tools
