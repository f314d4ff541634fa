#include <Graphics/NodeOperations.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

namespace graphics {

int rawValue(NodeHandleType type)
{
    return static_cast<int>(type);
}

std::optional<NodeHandleType> nodeHandleTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > rawValue(NodeHandleType::outHandle)) {
        return std::nullopt;
    }
    return static_cast<NodeHandleType>(raw);
}

int rawValue(NodePart part)
{
    return static_cast<int>(part);
}

std::optional<NodePart> nodePartFromRawValue(int raw)
{
    if (raw < 0 || raw > rawValue(NodePart::outHandle)) {
        return std::nullopt;
    }
    return static_cast<NodePart>(raw);
}

model::FloatPoint floatPoint(double x, double y)
{
    return { static_cast<float>(x), static_cast<float>(y) };
}

float squaredDistance(const model::FloatPoint& a, const model::FloatPoint& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

float distance(const model::FloatPoint& a, const model::FloatPoint& b)
{
    return std::sqrt(squaredDistance(a, b));
}

model::Node makeNode(const Point& point, const std::optional<Point>& inHandle, const std::optional<Point>& outHandle)
{
    model::Node node;
    node.point = floatPoint(point);
    if (inHandle) {
        node.inHandle = floatPoint(*inHandle);
    }
    if (outHandle) {
        node.outHandle = floatPoint(*outHandle);
    }
    return node;
}

namespace {

model::FloatPoint mapped(const model::FloatPoint& p, const QTransform& transform)
{
    return floatPoint(transform.map(p.toPointF()));
}

QString debugPoint(const std::optional<model::FloatPoint>& p)
{
    if (!p) {
        return QStringLiteral("--");
    }
    return QStringLiteral("{%1, %2}").arg(shortestDecimal(p->x), shortestDecimal(p->y));
}

} // namespace

model::Node applying(const model::Node& node, const QTransform& transform)
{
    model::Node result;
    result.point = mapped(node.point, transform);
    if (node.inHandle) {
        result.inHandle = mapped(*node.inHandle, transform);
    }
    if (node.outHandle) {
        result.outHandle = mapped(*node.outHandle, transform);
    }
    return result;
}

BoundingBox boundingBox(const model::Node& node)
{
    BoundingBox box { node.point.x, node.point.y, node.point.x, node.point.y };
    for (const auto& handle : { node.inHandle, node.outHandle }) {
        if (handle) {
            box = box.united({ handle->x, handle->y, handle->x, handle->y });
        }
    }
    return box;
}

model::Node swappingHandles(const model::Node& node)
{
    return { node.point, node.outHandle, node.inHandle };
}

bool isSmooth(const model::Node& node)
{
    if (!node.inHandle || !node.outHandle) {
        return false;
    }
    const Point p = toPoint(node.point);
    const Point a = p - toPoint(*node.inHandle);
    const Point b = p - toPoint(*node.outHandle);
    const double cross = std::abs(a.x * b.y - a.y * b.x);
    const double limit = std::sqrt(a.dot(a) * b.dot(b)) * 0.001;
    return cross <= limit && a.x * b.x <= 0.0 && a.y * b.y <= 0.0;
}

QString debugText(const model::Node& node)
{
    return QStringLiteral("NODE: IN = %1, POINT = %2, OUT = %3")
        .arg(debugPoint(node.inHandle), debugPoint(node.point), debugPoint(node.outHandle));
}

QString shortestDecimal(double value)
{
    if (value == 0.0) {
        return QStringLiteral("0"); // also for negative zero
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc {}) {
        return QString::number(value, 'g', 17);
    }
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

} // namespace graphics
