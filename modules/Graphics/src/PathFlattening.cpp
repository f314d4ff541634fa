#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathFlattening.hpp>

#include "CubicFlatness.hpp"

namespace graphics {

namespace {

constexpr int maxSubdivisionDepth = 16;

struct PowerCubic {
    Point a, b, c, d;

    static PowerCubic fromControlPoints(const Point& p0, const Point& p1, const Point& p2, const Point& p3)
    {
        const Point c = 3.0 * (p1 - p0);
        const Point b = 3.0 * (p2 - p1) - c;
        return { p3 - p0 - c - b, b, c, p0 };
    }

    Point endPoint() const { return a + b + c + d; }
    double flatness() const { return detail::cubicFlatness(a.x, a.y, b.x, b.y, c.x, c.y); }
    PowerCubic firstHalf() const { return { a / 8.0, b / 4.0, c / 2.0, d }; }
    PowerCubic secondHalf() const
    {
        return { a / 8.0, 3.0 * a / 8.0 + b / 4.0, 3.0 * a / 8.0 + b / 2.0 + c / 2.0, a / 8.0 + b / 4.0 + c / 2.0 + d };
    }
};

void flattenCubic(const PowerCubic& cubic, double tolerance, int depth, std::vector<Point>& into)
{
    if (depth < maxSubdivisionDepth && tolerance < cubic.flatness()) {
        flattenCubic(cubic.firstHalf(), tolerance, depth + 1, into);
        flattenCubic(cubic.secondHalf(), tolerance, depth + 1, into);
        return;
    }
    into.push_back(cubic.endPoint());
}

} // namespace

std::vector<Point> flattened(const model::Path& path, double tolerance)
{
    std::vector<Point> points;
    if (path.nodes.empty()) {
        return points;
    }
    std::vector<model::Node> nodes = path.nodes;
    if (path.isClosed) {
        nodes.push_back(nodes.front());
    }
    points.push_back(toPoint(nodes.front().point));
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const model::Node& p = nodes[i];
        const model::Node& q = nodes[i + 1];
        if (!p.outHandle && !q.inHandle) {
            points.push_back(toPoint(q.point));
            continue;
        }
        const Point p0 = toPoint(p.point);
        const Point p3 = toPoint(q.point);
        const Point p1 = p.outHandle ? toPoint(*p.outHandle) : p0;
        const Point p2 = q.inHandle ? toPoint(*q.inHandle) : p3;
        flattenCubic(PowerCubic::fromControlPoints(p0, p1, p2, p3), tolerance, 0, points);
    }
    return points;
}

} // namespace graphics
