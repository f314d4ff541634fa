#pragma once

#include <Graphics/BoundingBox.hpp>
#include <Graphics/Point.hpp>
#include <Model/FloatPoint.hpp>
#include <Model/Node.hpp>

#include <QPointF>
#include <QString>
#include <QTransform>

#include <optional>

namespace graphics {

// Which handle of a node an editing tool acts on.
enum class NodeHandleType { inHandle, outHandle };
int rawValue(NodeHandleType type);
std::optional<NodeHandleType> nodeHandleTypeFromRawValue(int raw);

// Which part of a node an editing tool acts on.
enum class NodePart { none, point, inHandle, outHandle };
int rawValue(NodePart part);
std::optional<NodePart> nodePartFromRawValue(int raw);

// Conversions between stored 32-bit points and the kernel's 64-bit points.
model::FloatPoint floatPoint(double x, double y);
inline model::FloatPoint floatPoint(const QPointF& p)
{
    return floatPoint(p.x(), p.y());
}
inline model::FloatPoint floatPoint(const Point& p)
{
    return floatPoint(p.x, p.y);
}
inline Point toPoint(const model::FloatPoint& p)
{
    return { p.x, p.y };
}
// Computed in 32-bit floats.
float distance(const model::FloatPoint& a, const model::FloatPoint& b);
float squaredDistance(const model::FloatPoint& a, const model::FloatPoint& b);

// A node from 64-bit points; an absent handle stays absent.
model::Node makeNode(const Point& point, const std::optional<Point>& inHandle, const std::optional<Point>& outHandle);

// The point and the present handles mapped through the transform.
model::Node applying(const model::Node& node, const QTransform& transform);
// Over the point and the present handles.
BoundingBox boundingBox(const model::Node& node);
model::Node swappingHandles(const model::Node& node);
// Both handles present, collinear with the point within a sine of 0.001 and on opposite sides of it.
bool isSmooth(const model::Node& node);
// "NODE: IN = {x, y}, POINT = {x, y}, OUT = {x, y}", "--" for an absent handle.
QString debugText(const model::Node& node);

// The shortest decimal text that reads back to the same double ("1", "0.10000000149011612").
QString shortestDecimal(double value);

} // namespace graphics
