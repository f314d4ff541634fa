#pragma once

#include <Model/Path.hpp>

#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Turns a painted stroke mask into closed cubic outlines: the painted region's outer loop and a loop for each
// empty region it encloses (a hole).
namespace drawing {

// One traced boundary and its fit, refitted in place at ever smaller tolerances.
class LoopInfo {
public:
    LoopInfo(std::vector<QPointF> vectors, bool isOuter);

    // The smoothed boundary in bitmap pixels, closed by the unsmoothed start point.
    std::vector<QPointF> vectors;
    // The first loop found: the painted region's outline; the others are holes.
    bool isOuter;
    // Fitting tolerance, which the fitter compares with squared pixel distances.
    double errorLevel = 4;
    // Outer loops run with positive, holes with negative signed area; none when no usable fit was found.
    std::optional<model::Path> path;

    // Fits `path` at `errorLevel`, halving it while the fit fails or crosses itself (not below 0.25). A fit of
    // at most 0.1 square pixels keeps the earlier path. True when the path is new or changed, or when the
    // earlier one was kept.
    bool fitPath();
};

// Of two fitted loops that still cross, the one to drop: never a closed loop of positive area when the other is
// not one, else the smaller signed area, the later loop (b) on a tie.
[[nodiscard]] LoopInfo& loopToDrop(LoopInfo& a, LoopInfo& b);

// The loops of a mask of width x height bytes (non-zero is painted), mapped through `transform` (bitmap pixels,
// row 0 first in memory, to canvas) and reversed; the outer loop first. Loops that still cross after the
// tightest fit are dropped. Empty when there is no usable outline: nothing painted, a painted byte on the
// bitmap's edge, too few bytes, or an outer loop that does not come out closed with positive area. The bytes
// are used as working space.
[[nodiscard]] std::vector<model::Path> traceStrokeBitmap(
    std::span<std::uint8_t> bitmap, int width, int height, const QTransform& transform);

} // namespace drawing
