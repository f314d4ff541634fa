#pragma once

#include <Graphics/Point.hpp>
#include <platform/hashing/Hasher.hpp>

#include <optional>

namespace graphics {

// A point with a direction; made from two points it also describes the segment between them
// (parameter 0 at the first point, 1 at the second).
struct Line {
    double px = 0.0;
    double py = 0.0;
    double vx = 0.0;
    double vy = 0.0;

    static Line from(const Point& start, const Point& end)
    {
        return { start.x, start.y, end.x - start.x, end.y - start.y };
    }

    Point point() const { return { px, py }; }
    Point vector() const { return { vx, vy }; }

    double signedDistance(const Point& p) const;
    static double distance(const Point& p, const Point& linePoint, const Point& direction);
    // Crossing point of two lines, or with `unbounded` false of the two segments they describe.
    static std::optional<Point> intersection(const Line& first, const Line& second, bool unbounded);
    // -1, 0 or +1; see the implementation for points on the line.
    static int side(const Point& p, const Line& line, bool unbounded);

    friend bool operator==(const Line&, const Line&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(px, py, vx, vy); }
};

} // namespace graphics
