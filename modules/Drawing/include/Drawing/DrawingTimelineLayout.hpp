#pragma once

#include <QRectF>

#include <cstdint>
#include <optional>

// Where the frame strip puts its frames: one row of 60-point frames 4 points apart, the frame at index i centred
// when the strip is scrolled to i times the pitch.
namespace drawing::timeline_layout {

inline constexpr double frameSide = 60;
inline constexpr double gap = 4;
inline constexpr double pitch = frameSide + gap;
// How dark the frames other than the selected one are.
inline constexpr double dimmingAlpha = 0.4;

// In content coordinates of a strip `width` by `height`.
[[nodiscard]] QRectF itemFrame(std::int64_t index, double width, double height);
// Drawn later lies on top: frames left of the selected one above it, those right of it below.
[[nodiscard]] std::int64_t zIndex(std::int64_t index, std::int64_t selectedIndex);
// Wide enough for the first and the last frame to reach the middle; one point wider than the strip for fewer
// than two frames.
[[nodiscard]] double contentWidth(std::int64_t count, double width);
// The first frame that can reach into content starting at `minX`; none when that is past the last frame.
[[nodiscard]] std::optional<std::int64_t> firstIndexInRect(double minX, double width, std::int64_t count);
// Where a scroll comes to rest: the nearest multiple of the pitch.
[[nodiscard]] double restingOffset(double offsetX);
// The frame in the middle at that offset, within 0 ... count − 1.
[[nodiscard]] std::int64_t drawingIndex(double offsetX, std::int64_t count);

} // namespace drawing::timeline_layout
