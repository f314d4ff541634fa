#pragma once

#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Model/Path.hpp>
#include <Model/Shape.hpp>

#include "ShapeFixtures.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace graphics::testing {

// Numbers from a seed that are the same with every compiler and standard library: the engine's output is fixed
// by the standard, the conversions to ranges are our own.
class ShapeRandom {
public:
    explicit ShapeRandom(std::uint32_t seed)
        : engine_(seed)
    {
    }

    // In [0, 1), from 27 random bits.
    double unit() { return static_cast<double>(engine_() >> 5) * (1.0 / 134217728.0); }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // In [0, count).
    int below(int count) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(count)); }

private:
    std::mt19937 engine_;
};

// The kinds of outline the region operations meet: polygons through random corners (which cross themselves),
// star polygons (which cross themselves at every point), smooth blobs with long random handles (curved, often
// with loops) and circles.
enum class RandomShapeKind { polygon, star, blob, circle };

inline model::Path randomPolygon(ShapeRandom& random)
{
    model::Path path;
    path.isClosed = true;
    const int corners = 3 + random.below(5);
    for (int i = 0; i < corners; ++i) {
        // Each number is drawn in a statement of its own: the order in which a call's arguments are evaluated
        // differs between compilers. y before x keeps the shapes the oracle tests were written against.
        const double y = random.between(10, 90);
        const double x = random.between(10, 90);
        path.nodes.push_back(corner(x, y));
    }
    return path;
}

inline model::Path randomStar(ShapeRandom& random)
{
    const int points = random.below(2) == 0 ? 5 : 7;
    const int step = points == 5 ? 2 : 3;
    const double cx = random.between(30, 70);
    const double cy = random.between(30, 70);
    const double r = random.between(15, 40);
    const double turn = random.between(0, 2 * std::numbers::pi);
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < points; ++i) {
        const double angle = turn + 2 * std::numbers::pi * (i * step % points) / points;
        path.nodes.push_back(corner(cx + r * std::cos(angle), cy + r * std::sin(angle)));
    }
    return path;
}

inline model::Path randomBlob(ShapeRandom& random)
{
    const int count = 3 + random.below(4);
    const double cx = random.between(30, 70);
    const double cy = random.between(30, 70);
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * (i + random.between(-0.3, 0.3)) / count;
        const double r = random.between(10, 40);
        const Point at { cx + r * std::cos(angle), cy + r * std::sin(angle) };
        // The tangent turned by up to a right angle either way, with a handle long enough to make loops.
        const double heading
            = angle + std::numbers::pi / 2 + random.between(-std::numbers::pi / 2, std::numbers::pi / 2);
        const Point tangent { std::cos(heading), std::sin(heading) };
        const double length = random.between(5, 40);
        path.nodes.push_back(makeNode(at, at - tangent * length, at + tangent * length));
    }
    return path;
}

inline model::Path randomPath(ShapeRandom& random, RandomShapeKind kind)
{
    switch (kind) {
    case RandomShapeKind::polygon:
        return randomPolygon(random);
    case RandomShapeKind::star:
        return randomStar(random);
    case RandomShapeKind::blob:
        return randomBlob(random);
    case RandomShapeKind::circle:
        break;
    }
    // Drawn in statements of their own, in the order the oracle tests' shapes were made with (see randomPolygon).
    const double r = random.between(8, 35);
    const double cy = random.between(30, 70);
    const double cx = random.between(30, 70);
    return circle(cx, cy, r);
}

inline RandomShapeKind randomKind(ShapeRandom& random)
{
    return static_cast<RandomShapeKind>(random.below(4));
}

// A shape of one random outline, analysed on first use like a drawn shape.
inline model::Shape randomShape(ShapeRandom& random)
{
    return makeShape({ randomPath(random, randomKind(random)) }, red(), model::ShapeType::unknown);
}

} // namespace graphics::testing
