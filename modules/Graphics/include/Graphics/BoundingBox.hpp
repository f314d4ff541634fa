#pragma once

#include <Graphics/Point.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QTransform>

#include <limits>

namespace graphics {

// Axis-aligned box; the empty box is (+inf, +inf, -inf, -inf).
struct BoundingBox {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    static BoundingBox empty() { return {}; }

    bool isEmpty() const { return *this == BoundingBox {}; }
    // Boxes that only touch do not intersect.
    bool intersects(const BoundingBox& other) const
    {
        return other.maxX > minX && other.minX < maxX && other.maxY > minY && other.minY < maxY;
    }
    bool contains(const BoundingBox& other) const
    {
        return other.minX >= minX && other.minY >= minY && other.maxX <= maxX && other.maxY <= maxY;
    }
    bool contains(const Point& p) const { return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY; }
    double midX() const { return (minX + maxX) * 0.5; }
    double midY() const { return (minY + maxY) * 0.5; }
    QRectF rect() const { return { minX, minY, maxX - minX, maxY - minY }; }

    BoundingBox united(const BoundingBox& other) const;
    // A negative inset grows the box; an inset past the middle swaps the pair.
    BoundingBox insetBy(double dx, double dy) const;
    BoundingBox applying(const QTransform& transform) const;

    friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(minX, minY, maxX, maxY); }
};

} // namespace graphics
