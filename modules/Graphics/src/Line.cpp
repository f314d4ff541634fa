#include <Graphics/Line.hpp>

#include <cmath>

namespace graphics {

namespace {
constexpr double zeroTolerance = 1e-12;
}

double Line::signedDistance(const Point& p) const
{
    if (vx == 0.0) {
        return vy > 0.0 ? p.x - px : px - p.x;
    }
    if (vy == 0.0) {
        return vx < 0.0 ? p.y - py : py - p.y;
    }
    return ((p.x - px) * vy - (p.y - py) * vx) / std::sqrt(vx * vx + vy * vy);
}

double Line::distance(const Point& p, const Point& linePoint, const Point& direction)
{
    return std::abs(Line { linePoint.x, linePoint.y, direction.x, direction.y }.signedDistance(p));
}

std::optional<Point> Line::intersection(const Line& first, const Line& second, bool unbounded)
{
    const double m = first.vy * second.vx - first.vx * second.vy;
    if (std::abs(m) <= zeroTolerance) {
        return std::nullopt;
    }
    const double dx = second.px - first.px;
    const double dy = second.py - first.py;
    double u2 = (dy * first.vx - dx * first.vy) / m;
    if (!unbounded) {
        const double u1 = (dy * second.vx - dx * second.vy) / m;
        const auto inRange = [](double u) { return u > -zeroTolerance && u < 1.0 + zeroTolerance; };
        if (!inRange(u2) || !inRange(u1)) {
            return std::nullopt;
        }
        u2 = u2 < 0.0 ? 0.0 : (u2 > 1.0 ? 1.0 : u2);
    }
    return Point { second.px + u2 * second.vx, second.py + u2 * second.vy };
}

int Line::side(const Point& p, const Line& line, bool unbounded)
{
    const double dx = p.x - line.px;
    const double dy = p.y - line.py;
    double k = dx * line.vy - dy * line.vx;
    if (k == 0.0 && !unbounded) {
        // On the line: 0 within the segment, otherwise by the projection's position along it.
        k = (dx * line.vx + dy * line.vy) / (line.vx * line.vx + line.vy * line.vy);
        if (k >= 0.0 && k <= 1.0) {
            return 0;
        }
    }
    return k < 0.0 ? -1 : (k > 0.0 ? 1 : 0);
}

} // namespace graphics
