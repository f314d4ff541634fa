#pragma once

#include <Model/DrawingSequenceDocument.hpp>

#include <QPointF>
#include <QTransform>

#include <array>
#include <cstddef>
#include <span>
#include <utility>

// The geometry the selection boxes of the shape tools and the transform tool share: corners and edge middles,
// handle points, the choice between rotating and scaling, and the factors of a handle drag. Every list of four
// runs top-left, top-right, bottom-right, bottom-left (edges: top, right, bottom, left); the opposite of index k
// is (k + 2) mod 4. Lengths are view points.
namespace drawing {

using Quad = std::array<QPointF, 4>;

// How far the outer box and its handles lie outside the selection, and how far the finger sits from the edge.
inline constexpr double boxMargin = 10;
// A stroke that begins closer than this to a handle drags it.
inline constexpr double handleReach = 24;
// A corner drag decides between rotating and scaling once the finger is this far from its start.
inline constexpr double cornerDecisionDistance = 10;
inline constexpr double smallestScaleFactor = 0.001;

// Each corner pushed `boxMargin` outwards along both of its edges.
[[nodiscard]] Quad outerCorners(const Quad& corners);
// The middles of the edges (0, 1), (1, 2), (2, 3), (3, 0).
[[nodiscard]] Quad edgeMidpoints(const Quad& corners);
// The corners, then the middles of the top, right, bottom and left edges.
[[nodiscard]] std::array<QPointF, 8> boxHandlePoints(double minX, double minY, double maxX, double maxY);
[[nodiscard]] Quad mapped(const Quad& points, const QTransform& transform);
// The index of the point nearest to `point` and its distance; the first of equal distances wins.
[[nodiscard]] std::pair<std::size_t, double> nearestHandle(std::span<const QPointF> handles, const QPointF& point);

// atan2(y, x), or 0 when both components are 0.001 or less in magnitude.
[[nodiscard]] double vectorAngle(const QPointF& vector);
// Height over width of a box given by its four corners; 1 for a box without width or height.
[[nodiscard]] double aspectRatio(const Quad& corners);
// Whether a corner drag in `drag` rotates: it crosses the line from the centre to the corner (`cornerDirection`),
// more than 45 and at most 135 degrees to it on either side.
[[nodiscard]] bool dragRotates(const QPointF& drag, const QPointF& cornerDirection);

struct ScaleFactors {
    double sx = 1;
    double sy = 1;
};

// A corner dragged from `corner` to `finger` about the fixed `anchor`, all in the box's own unrotated frame. The
// finger is pulled back by the margin towards the anchor; without `free` it is projected onto the diagonal so
// that both factors agree. An axis of zero extent keeps the factor 1; the others stay at least 0.001 in magnitude.
[[nodiscard]] ScaleFactors cornerScaleFactors(
    const QPointF& anchor, const QPointF& corner, const QPointF& finger, bool free);
// Edge k (top, right, bottom, left) dragged from its middle `edge` to `finger` about the opposite middle
// `anchor`, in the box's own frame; 1 on both axes for an edge of zero distance from its anchor.
[[nodiscard]] ScaleFactors edgeStretchFactors(int k, const QPointF& anchor, const QPointF& edge, const QPointF& finger);
// The scale by the factors along axes turned by `rotation`, about `anchor`.
[[nodiscard]] QTransform scalingAbout(const QPointF& anchor, ScaleFactors factors, double rotation);

// The turn and uniform scale that bring corner k of a box of the aspect ratio (height over width) under the
// finger while the box keeps its proportions: the finger and the corner's start are given from the centre.
struct TurnAndScale {
    double angle = 0;
    double scale = 1;
};
[[nodiscard]] TurnAndScale alternateRotation(
    const QPointF& finger, const QPointF& startCorner, int k, double boxAspectRatio);

[[nodiscard]] bool isFinite(const QTransform& transform);
// The document's zoom, view points per canvas unit; a stored value that is not finite and positive counts as 1.
[[nodiscard]] double canvasScale(const model::DrawingSequenceDocument& document);

} // namespace drawing
