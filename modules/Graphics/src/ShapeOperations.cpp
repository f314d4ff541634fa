#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <QPainterPath>

namespace graphics {

model::Shape makeShape(std::vector<model::Path> paths, model::Color color, model::ShapeType type)
{
    model::Shape shape;
    if (type != model::ShapeType::normal) {
        shape.shapeInfo = ShapeInfo::make(paths, model::ShapeType::unknown);
    }
    shape.paths = std::move(paths);
    shape.color = std::move(color);
    return shape;
}

std::shared_ptr<ShapeInfo> attachedInfo(const model::Shape& shape)
{
    const auto* stored = std::any_cast<std::shared_ptr<ShapeInfo>>(&shape.shapeInfo);
    return stored ? *stored : nullptr;
}

std::shared_ptr<ShapeInfo> info(const model::Shape& shape)
{
    if (auto attached = attachedInfo(shape)) {
        return attached;
    }
    return ShapeInfo::make(shape.paths, model::ShapeType::normal);
}

model::ShapeType type(const model::Shape& shape)
{
    const auto attached = attachedInfo(shape);
    return attached ? attached->type() : model::ShapeType::normal;
}

BoundingBox boundingBox(const model::Shape& shape)
{
    BoundingBox box;
    for (const auto& path : shape.paths) {
        box = box.united(boundingBox(path));
    }
    return box;
}

BoundingBox controlBoundingBox(const model::Shape& shape)
{
    BoundingBox box;
    for (const auto& path : shape.paths) {
        box = box.united(nodeBoundingBox(path));
    }
    return box;
}

bool fills(const model::Shape& shape, const Point& point)
{
    return info(shape)->containsPoint(point);
}

model::Shape withFreshInfo(const model::Shape& shape, std::vector<model::Path> paths)
{
    return makeShape(std::move(paths), shape.color, model::ShapeType::unknown);
}

model::Shape withKeptInfo(const model::Shape& shape, std::vector<model::Path> paths, const model::Color& color)
{
    return makeShape(std::move(paths), color,
        type(shape) == model::ShapeType::normal ? model::ShapeType::normal : model::ShapeType::unknown);
}

model::Shape withColor(const model::Shape& shape, const model::Color& color)
{
    return withKeptInfo(shape, shape.paths, color);
}

model::Shape applying(const model::Shape& shape, const QTransform& transform)
{
    const bool mirrors = transform.m11() * transform.m22() < 0.0;
    std::vector<model::Path> paths;
    paths.reserve(shape.paths.size());
    for (const auto& path : shape.paths) {
        model::Path mapped = graphics::applying(path, transform);
        paths.push_back(mirrors ? reversed(mapped) : std::move(mapped));
    }
    return withKeptInfo(shape, std::move(paths), shape.color);
}

platform::geometry::Path cgPath(const model::Shape& shape, const QTransform& transform)
{
    platform::geometry::Path result;
    for (const auto& path : shape.paths) {
        const auto& nodes = path.nodes;
        if (nodes.empty()) {
            continue;
        }
        result.moveTo(nodes.front().point.toPointF(), transform);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const model::Node& node = nodes[k];
            const model::Node& next = nodes[(k + 1) % nodes.size()];
            if (!node.outHandle && !next.inHandle) {
                result.lineTo(next.point.toPointF(), transform);
            } else {
                result.cubicTo(node.outHandle.value_or(node.point).toPointF(),
                    next.inHandle.value_or(next.point).toPointF(), next.point.toPointF(), transform);
            }
        }
        if (path.isClosed) {
            result.close();
        }
    }
    return result;
}

void draw(const model::Shape& shape, QPainter& painter)
{
    fill(painter, cgPath(shape, QTransform()).toPainterPath(), shape.color);
}

void fill(QPainter& painter, QPainterPath path, const model::Color& color)
{
    path.setFillRule(Qt::WindingFill);
    switch (color.kind()) {
    case model::Color::Case::solid:
        painter.fillPath(path, *color.solidColor());
        break;
    case model::Color::Case::gradient: {
        auto gradient = color.gradientColor()->cgGradient();
        if (!gradient) {
            return;
        }
        gradient->setSpread(QGradient::PadSpread); // the end colours continue past both ends
        painter.save();
        painter.setClipPath(path, Qt::IntersectClip);
        painter.fillRect(path.boundingRect(), QBrush(*gradient));
        painter.restore();
        break;
    }
    case model::Color::Case::clear:
        break;
    }
}

std::vector<model::Node> allNodes(const model::Shape& shape)
{
    std::vector<model::Node> nodes;
    for (const auto& path : shape.paths) {
        nodes.insert(nodes.end(), path.nodes.begin(), path.nodes.end());
    }
    return nodes;
}

std::optional<model::Path> pathAt(const model::Shape& shape, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= shape.paths.size()) {
        return std::nullopt;
    }
    return shape.paths[static_cast<std::size_t>(index)];
}

std::optional<std::pair<int, int>> nodeLocation(const model::Shape& shape, int flatIndex)
{
    if (flatIndex < 0) {
        return std::nullopt;
    }
    std::size_t remaining = static_cast<std::size_t>(flatIndex);
    for (std::size_t i = 0; i < shape.paths.size(); ++i) {
        const std::size_t count = shape.paths[i].nodes.size();
        if (remaining < count) {
            return std::pair { static_cast<int>(i), static_cast<int>(remaining) };
        }
        remaining -= count;
    }
    return std::nullopt;
}

namespace {

// The partner handle turned to point away from the moved one through the node, keeping its length.
model::FloatPoint turnedPartner(const Point& point, const Point& moved, const model::FloatPoint& partner)
{
    const Point towardsPoint = point - moved;
    const Point direction = towardsPoint.length() == 0.0 ? Point::zero : towardsPoint.normalized();
    return floatPoint(point + direction * Point::distance(point, toPoint(partner)));
}

} // namespace

std::optional<model::Shape> movingNodePart(const model::Shape& shape, int flatIndex, NodePart part, double x, double y)
{
    const auto location = nodeLocation(shape, flatIndex);
    if (!location) {
        return std::nullopt;
    }
    std::vector<model::Path> paths = shape.paths;
    model::Node& node
        = paths[static_cast<std::size_t>(location->first)].nodes[static_cast<std::size_t>(location->second)];
    const Point q { x, y };
    const Point p = toPoint(node.point);
    switch (part) {
    case NodePart::none:
        break;
    case NodePart::inHandle:
        node.inHandle = floatPoint(q);
        if (node.outHandle) {
            node.outHandle = turnedPartner(p, q, *node.outHandle);
        }
        break;
    case NodePart::outHandle:
        node.outHandle = floatPoint(q);
        if (node.inHandle) {
            node.inHandle = turnedPartner(p, q, *node.inHandle);
        }
        break;
    case NodePart::point:
        node = applying(node, QTransform::fromTranslate(q.x - p.x, q.y - p.y));
        node.point = floatPoint(q);
        break;
    }
    return withFreshInfo(shape, std::move(paths));
}

} // namespace graphics
