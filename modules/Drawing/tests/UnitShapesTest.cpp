// The polygon and flower unit shapes: point counts, the regular polygon, stars, petals and their exact closing.
#include <Drawing/UnitShapes.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using drawing::makeFlowerUnitPath;
using drawing::makePolygonUnitPath;
using platform::geometry::Path;
using platform::geometry::PathElementKind;

std::size_t countOf(const Path& path, PathElementKind kind)
{
    std::size_t count = 0;
    path.forEach([&](const platform::geometry::PathElement& element) { count += element.kind() == kind ? 1 : 0; });
    return count;
}

// Every point the path reaches, in order (end points of moves, lines and curves).
std::vector<QPointF> vertices(const Path& path)
{
    std::vector<QPointF> points;
    path.forEach([&](const platform::geometry::PathElement& element) {
        if (const auto end = element.endPoint()) {
            points.push_back(*end);
        }
    });
    return points;
}

TEST(UnitShapes, ThePointCountIsHeldToThePanelsRange)
{
    struct Case {
        std::int64_t count;
        std::size_t sides;
    };
    const Case cases[] = { { 0, 3 }, { -5, 3 }, { 3, 3 }, { 7, 7 }, { 60, 60 }, { 61, 60 }, { 1'000'000'000, 60 } };
    for (const Case& c : cases) {
        const auto polygon = makePolygonUnitPath(c.count, 1.0);
        EXPECT_EQ(countOf(polygon, PathElementKind::line), c.sides) << c.count;
        EXPECT_EQ(countOf(polygon, PathElementKind::close), 1u) << c.count;
        EXPECT_EQ(countOf(makePolygonUnitPath(c.count, 0.5), PathElementKind::line), 2 * c.sides) << c.count;
        EXPECT_EQ(countOf(makeFlowerUnitPath(c.count, 0.5, 0.3, 0.3), PathElementKind::cubicCurve), 2 * c.sides)
            << c.count;
    }
}

TEST(UnitShapes, AFourPointPolygonRunsTopRightBottomLeft)
{
    const auto points = vertices(makePolygonUnitPath(4, 1.0));
    const std::vector<QPointF> expected { { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(points[i].x(), expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(points[i].y(), expected[i].y(), 1e-12) << i;
    }
}

TEST(UnitShapes, AnInnerRadiusBelowOneMakesAStarThroughTheScaledChordMiddles)
{
    struct Case {
        int n;
        double r;
    };
    for (const Case c : { Case { 5, 0.99 }, Case { 8, 0.5 }, Case { 3, 0.0 }, Case { 6, 1.5 } }) {
        const auto points = vertices(makePolygonUnitPath(c.n, c.r));
        ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * c.n + 1)) << c.n;
        for (int k = 0; k < c.n; ++k) {
            const double outerAngle = 2 * std::numbers::pi * k / c.n;
            const QPointF outer = points[static_cast<std::size_t>(2 * k)];
            EXPECT_NEAR(outer.x(), std::sin(outerAngle), 1e-12);
            EXPECT_NEAR(outer.y(), -std::cos(outerAngle), 1e-12);
            // The inner vertex lies at the angle pi/n past its outer vertex, r cos(pi/n) from the centre.
            const double innerAngle = outerAngle + std::numbers::pi / c.n;
            const double innerDistance = c.r * std::cos(std::numbers::pi / c.n);
            const QPointF inner = points[static_cast<std::size_t>(2 * k + 1)];
            EXPECT_NEAR(inner.x(), innerDistance * std::sin(innerAngle), 1e-12) << c.n << " " << k;
            EXPECT_NEAR(inner.y(), -innerDistance * std::cos(innerAngle), 1e-12) << c.n << " " << k;
        }
        EXPECT_EQ(points.back(), QPointF(0, -1));
    }
}

TEST(UnitShapes, AFlowerFallsBackToThePolygonOrTheStar)
{
    struct Case {
        const char* name;
        double r;
        double inner;
        double outer;
        bool curved;
    };
    const Case cases[] = {
        { "r = 1 is the polygon whatever the curves", 1.0, 0.8, 0.9, false },
        { "both curves at the panels' lowest", 0.5, 0.01, 0.01, false },
        { "both curves zero", 0.5, 0.0, 0.0, false },
        { "the outer curve just above", 0.5, 0.01, 0.0101, true },
        { "the inner curve alone", 0.5, 0.3, 0.0, true },
    };
    for (const Case& c : cases) {
        for (const int n : { 5, 8 }) {
            const auto flower = makeFlowerUnitPath(n, c.r, c.inner, c.outer);
            if (c.curved) {
                EXPECT_EQ(countOf(flower, PathElementKind::cubicCurve), static_cast<std::size_t>(2 * n)) << c.name;
                EXPECT_EQ(countOf(flower, PathElementKind::line), 0u) << c.name;
            } else {
                EXPECT_EQ(flower, makePolygonUnitPath(n, c.r)) << c.name;
            }
        }
    }
}

TEST(UnitShapes, APetalRunsOuterVertexInnerVertexOuterVertexAndTheLastEndsExactlyAtTheTop)
{
    for (const int n : { 3, 5, 8 }) {
        const double r = 0.4;
        const auto points = vertices(makeFlowerUnitPath(n, r, 0.5, 0.5));
        ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * n + 1));
        // QPointF's own comparison forgives rounding; the coordinates must be exact.
        EXPECT_EQ(points.front().x(), 0.0);
        EXPECT_EQ(points.front().y(), -1.0);
        EXPECT_EQ(points.back().x(), 0.0) << "exactly, no rounding";
        EXPECT_EQ(points.back().y(), -1.0) << "exactly, no rounding";
        const auto star = vertices(makePolygonUnitPath(n, r));
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            EXPECT_NEAR(points[i].x(), star[i].x(), 1e-12) << n << " " << i;
            EXPECT_NEAR(points[i].y(), star[i].y(), 1e-12) << n << " " << i;
        }
    }
}

TEST(UnitShapes, SettingsThatAreNotFiniteMakeNoShape)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(makePolygonUnitPath(5, nan).isEmpty());
    EXPECT_TRUE(makePolygonUnitPath(5, inf).isEmpty());
    EXPECT_TRUE(makeFlowerUnitPath(5, nan, 0.5, 0.5).isEmpty());
    EXPECT_TRUE(makeFlowerUnitPath(5, 0.5, nan, 0.5).isEmpty());
    EXPECT_TRUE(makeFlowerUnitPath(5, 0.5, 0.5, -inf).isEmpty());
}

} // namespace
