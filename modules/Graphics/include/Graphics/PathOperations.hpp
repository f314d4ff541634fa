#pragma once

#include <Graphics/BoundingBox.hpp>
#include <Graphics/NearestSegmentResult.hpp>
#include <Graphics/Point.hpp>
#include <Graphics/Segment.hpp>
#include <Model/Node.hpp>
#include <Model/Path.hpp>
#include <platform/geometry/Path.hpp>

#include <QPointF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace graphics {

using SegmentList = std::vector<std::shared_ptr<Segment>>;

// The segment between two nodes: P0 the first point, P1 its out handle (or its point), P2 the second node's in
// handle (or its point), P3 the second point.
std::shared_ptr<Segment> makeSegment(const model::Node& from, const model::Node& to);

// One new, unlinked segment per pair of consecutive nodes, plus the one from the last node back to the first
// when the path is closed.
SegmentList segments(const model::Path& path);
// Positive for a path running counter-clockwise with the y axis up; an open path adds no closing chord.
double signedArea(const model::Path& path);
bool hasPositiveArea(const model::Path& path);
// Over every node point and present handle.
BoundingBox nodeBoundingBox(const model::Path& path);
// The union of the segments' tight boxes.
BoundingBox boundingBox(const model::Path& path);
std::optional<model::Node> nodeAt(const model::Path& path, int index);
// Nodes in reverse order with their handles exchanged.
model::Path reversed(const model::Path& path);
model::Path applying(const model::Path& path, const QTransform& transform);

// A closed path from the fitter's layout (P0, then three points per segment), turned so that its signed area
// is non-negative exactly when `positiveArea` is set. Nothing unless the count is 3k + 1 with k >= 1.
std::optional<model::Path> pathFromBezierPoints(std::span<const QPointF> points, bool positiveArea);
// One node per segment start; an open list also keeps the end point of its last segment. Handles equal to their
// node's point are dropped. Nothing for an empty list.
std::optional<model::Path> pathFromSegments(const SegmentList& segments, bool isClosed);
// A path of one subpath of lines and cubic curves; nothing for quad curves, several subpaths or no segment.
std::optional<model::Path> pathFromPlatformPath(const platform::geometry::Path& platformPath, bool isClosed);
// The path for drawing; only a closed path returns to its first node.
platform::geometry::Path cgPath(const model::Path& path);
platform::geometry::Path cgPath(const model::Path& path, const QTransform& transform);

// Throw the errors of the intersection routine.
bool isSelfIntersecting(const model::Path& path);
bool intersects(const model::Path& path, const model::Path& other);

// The segments, with their indices, whose control-point box lies within the distance of the point.
std::vector<std::pair<int, std::shared_ptr<Segment>>> segmentsNear(
    const model::Path& path, const Point& point, double maxDistance);
// The nearest segment within the distance; `address` is [segment index]. Earlier segments win ties.
std::optional<NearestSegmentResult> nearestSegment(const model::Path& path, const Point& point, double maxDistance);

// "PATH: n NODES" and one line per node.
QString debugText(const model::Path& path);
// "M x0,y0" then "C x1,y1,x2,y2,x3,y3" per segment, "Z" when closed; no spaces.
QString commandText(const model::Path& path);

// A list of paths shared by several holders while it grows (a region: its outline, then its holes).
class PathList {
public:
    explicit PathList(std::vector<model::Path> paths)
        : paths(std::move(paths))
    {
    }

    std::vector<model::Path> paths;
};

} // namespace graphics
