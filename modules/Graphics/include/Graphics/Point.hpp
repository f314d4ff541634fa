#pragma once

#include <Graphics/Axis.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QPointF>

#include <cmath>
#include <limits>
#include <numbers>

namespace graphics {

// A double-precision point or vector of the geometry kernel.
struct Point {
    double x = 0.0;
    double y = 0.0;

    static const Point zero;
    static const Point infinity;

    static Point fromQPointF(const QPointF& p) { return { p.x(), p.y() }; }
    QPointF toQPointF() const { return { x, y }; }

    static double distance(const Point& from, const Point& to) { return (to - from).length(); }
    static Point vector(const Point& from, const Point& to) { return to - from; }

    double squaredDistance(const Point& other) const
    {
        return (x - other.x) * (x - other.x) + (y - other.y) * (y - other.y);
    }
    bool isClose(const Point& other, double tolerance) const { return distance(*this, other) <= tolerance; }
    bool isZero() const { return std::abs(x) <= 1e-12 && std::abs(y) <= 1e-12; }
    double length() const { return std::sqrt(x * x + y * y); }
    // The zero vector is not guarded: it gives non-numbers.
    Point normalized() const
    {
        const double len = length();
        return { x / len, y / len };
    }
    double dot(const Point& other) const { return x * other.x + y * other.y; }
    bool isCollinear(const Point& other) const
    {
        return std::abs(x * other.y - y * other.x)
            <= std::sqrt((x * x + y * y) * (other.x * other.x + other.y * other.y)) * 1e-8;
    }
    double angle() const { return isZero() ? 0.0 : std::atan2(y, x); }
    double angleInDegrees() const { return isZero() ? 0.0 : std::atan2(y, x) * 180.0 / 3.141592653589793; }
    bool isInfinite() const { return std::isinf(x) && std::isinf(y); }
    double value(Axis axis) const { return axis == Axis::x ? x : y; }

    friend Point operator+(const Point& a, const Point& b) { return { a.x + b.x, a.y + b.y }; }
    friend Point operator-(const Point& a, const Point& b) { return { a.x - b.x, a.y - b.y }; }
    friend Point operator-(const Point& a) { return { -a.x, -a.y }; }
    friend Point operator*(double s, const Point& p) { return { s * p.x, s * p.y }; }
    friend Point operator*(const Point& p, double s) { return { s * p.x, s * p.y }; }
    friend Point operator/(const Point& p, double s) { return { p.x / s, p.y / s }; }
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(x, y); }
};

inline const Point Point::zero { 0.0, 0.0 };
inline const Point Point::infinity { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };

} // namespace graphics
