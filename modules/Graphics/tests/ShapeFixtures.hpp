#pragma once

#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Model/Color.hpp>
#include <Model/Path.hpp>
#include <Model/Shape.hpp>

#include <QColor>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace graphics::testing {

inline model::Node corner(double x, double y)
{
    return makeNode({ x, y }, std::nullopt, std::nullopt);
}

// A closed polygon through the points in order, without handles.
inline model::Path polygon(std::initializer_list<Point> points, bool isClosed = true)
{
    model::Path path;
    path.isClosed = isClosed;
    for (const Point& p : points) {
        path.nodes.push_back(corner(p.x, p.y));
    }
    return path;
}

// An axis-aligned rectangle, positive (an outline) or negative (a hole).
inline model::Path rectangle(double x, double y, double width, double height, bool positive = true)
{
    model::Path path = polygon({ { x, y }, { x + width, y }, { x + width, y + height }, { x, y + height } });
    return positive ? path : reversed(path);
}

// A circle of four cubic quarter arcs, positive or negative.
inline model::Path circle(double cx, double cy, double r, bool positive = true)
{
    const double k = 0.5522847498307936 * r;
    model::Path path;
    path.isClosed = true;
    path.nodes = {
        makeNode({ cx + r, cy }, Point { cx + r, cy - k }, Point { cx + r, cy + k }),
        makeNode({ cx, cy + r }, Point { cx + k, cy + r }, Point { cx - k, cy + r }),
        makeNode({ cx - r, cy }, Point { cx - r, cy + k }, Point { cx - r, cy - k }),
        makeNode({ cx, cy - r }, Point { cx - k, cy - r }, Point { cx + k, cy - r }),
    };
    return positive ? path : reversed(path);
}

// A polygon approximating a circle with `count` corners (positive).
inline model::Path regularPolygon(double cx, double cy, double r, int count)
{
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / count;
        path.nodes.push_back(corner(cx + r * std::cos(angle), cy + r * std::sin(angle)));
    }
    return path;
}

inline model::Color red()
{
    return model::Color::solid(QColor(255, 0, 0));
}

inline model::Shape shapeOf(std::vector<model::Path> paths)
{
    model::Shape shape;
    shape.paths = std::move(paths);
    shape.color = red();
    return shape;
}

inline std::vector<double> areasOf(const ChainList& chains)
{
    std::vector<double> areas;
    for (const auto& chain : chains) {
        areas.push_back(chain->signedArea());
    }
    return areas;
}

} // namespace graphics::testing
