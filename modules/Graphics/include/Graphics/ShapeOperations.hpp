#pragma once

#include <Graphics/BoundingBox.hpp>
#include <Graphics/NodeOperations.hpp>
#include <Graphics/Point.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Model/Color.hpp>
#include <Model/Shape.hpp>
#include <Model/ShapeType.hpp>
#include <platform/geometry/Path.hpp>

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace graphics {

// A shape of the paths: `normal` attaches no analysis; any other type attaches one that decides on first use.
model::Shape makeShape(std::vector<model::Path> paths, model::Color color, model::ShapeType type);
// The analysis attached to the shape, or nullptr.
std::shared_ptr<ShapeInfo> attachedInfo(const model::Shape& shape);
// The attached analysis, or a new one that takes the paths as they are (not stored in the shape).
std::shared_ptr<ShapeInfo> info(const model::Shape& shape);
// The attached analysis's type, analysing when needed; `normal` without one.
model::ShapeType type(const model::Shape& shape);
// Union of the tight boxes of all paths' segments.
BoundingBox boundingBox(const model::Shape& shape);
// Union of all node points and handles.
BoundingBox controlBoundingBox(const model::Shape& shape);
// Whether the shape's filled area holds the point: the innermost normalized loop around it decides.
bool fills(const model::Shape& shape, const Point& point);

// A shape of new paths in the shape's colour, with a new analysis.
model::Shape withFreshInfo(const model::Shape& shape, std::vector<model::Path> paths);
// A shape of new paths in the colour given: no analysis when the source counts as normal, else a new one.
model::Shape withKeptInfo(const model::Shape& shape, std::vector<model::Path> paths, const model::Color& color);
model::Shape withColor(const model::Shape& shape, const model::Color& color);
// The paths mapped through the transform; a mirroring transform also reverses them, so that outlines and holes
// keep their turning.
model::Shape applying(const model::Shape& shape, const QTransform& transform);

// All paths as subpaths; each returns to its first node (an open path is filled as if closed).
platform::geometry::Path cgPath(const model::Shape& shape, const QTransform& transform);
// Solid: a non-zero fill; gradient: the path as a non-zero clip and the gradient, extended past both ends, over
// it; clear: nothing.
void draw(const model::Shape& shape, QPainter& painter);
// The same fill for any painter path, in the painter's coordinates.
void fill(QPainter& painter, QPainterPath path, const model::Color& color);

std::vector<model::Node> allNodes(const model::Shape& shape);
std::optional<model::Path> pathAt(const model::Shape& shape, int index);
// (path index, node index) of a node counted across all paths.
std::optional<std::pair<int, int>> nodeLocation(const model::Shape& shape, int flatIndex);
// The node at a flat index with one part moved to (x, y): a handle turns its partner to stay smooth, the point
// carries its handles. Nothing past the last node.
std::optional<model::Shape> movingNodePart(const model::Shape& shape, int flatIndex, NodePart part, double x, double y);

} // namespace graphics
