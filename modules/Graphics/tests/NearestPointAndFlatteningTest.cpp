#include "UIBezierPathConvertBezier3.hpp"
#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace graphics {
namespace {

TEST(SegmentNearestPoint, StraightSegments)
{
    struct Case {
        const char* name;
        Point query;
        double t;
        Point point;
        double distance;
    };
    const auto segment = Segment::makeLine({ 0, 0 }, { 10, 0 });
    const std::vector<Case> cases {
        { "above the middle", { 4, 3 }, 0.4, { 4, 0 }, 3 },
        { "beyond the end on the chord", { 15, 0 }, 1, { 10, 0 }, 5 },
        { "before the start", { -2, 0 }, 0, { 0, 0 }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = segment->nearestPoint(c.query);
        EXPECT_NEAR(result.t, c.t, 1e-12);
        EXPECT_EQ(result.point, c.point);
        EXPECT_NEAR(result.distance, c.distance, 1e-12);
    }
    const auto empty = Segment::makeLine({ 2, 2 }, { 2, 2 })->nearestPoint({ 5, 6 });
    EXPECT_EQ(empty.t, 0);
    EXPECT_EQ(empty.point, (Point { 2, 2 }));
    EXPECT_EQ(empty.distance, 5);
}

TEST(SegmentNearestPoint, Curves)
{
    const auto arch = Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
    const auto onCurve = arch->nearestPoint(*arch->point(0.3));
    EXPECT_NEAR(onCurve.t, 0.3, 1e-9);
    EXPECT_NEAR(onCurve.distance, 0, 1e-9);
    const auto above = arch->nearestPoint({ 5, 20 });
    EXPECT_NEAR(above.t, 0.5, 1e-9);
    EXPECT_NEAR(above.distance, 12.5, 1e-9);
    // Far below the middle: both ends are equally near and nearer than the top; the start wins the tie.
    const auto below = arch->nearestPoint({ 5, -100 });
    EXPECT_EQ(below.t, 0);
    EXPECT_EQ(below.point, (Point { 0, 0 }));
}

int pieceCount(const UIBezierPathConvertBezier3& first)
{
    int count = 0;
    for (const auto* piece = &first; piece; piece = piece->nextBez3()) {
        ++count;
    }
    return count;
}

TEST(UIBezierPathConvertBezier3, StraightAndClosedCurvesStayOnePiece)
{
    auto straight = UIBezierPathConvertBezier3::fromControlPoints({ 0, 0 }, { 10, 10 }, { 20, 20 }, { 30, 30 });
    EXPECT_EQ(straight->flatness(), 0);
    straight->subdivide();
    EXPECT_EQ(pieceCount(*straight), 1);

    auto closed = UIBezierPathConvertBezier3::fromControlPoints({ 0, 0 }, { 50, 80 }, { -50, 80 }, { 0, 0 });
    EXPECT_EQ(closed->flatness(), 0);
    closed->subdivide();
    EXPECT_EQ(pieceCount(*closed), 1);
    EXPECT_EQ(closed->endPoint(), closed->startPoint());
}

TEST(UIBezierPathConvertBezier3, DeviationOfExactlyHalfIsNotHalved)
{
    // f(t) = B t^2 - B t with the chord along x: greatest deviation B / 4.
    UIBezierPathConvertBezier3 piece(0, 0, 0, 2, 10, -2, 0, 0);
    EXPECT_EQ(piece.flatness(), 0.5);
    piece.subdivide();
    EXPECT_EQ(pieceCount(piece), 1);
}

TEST(UIBezierPathConvertBezier3, QuarterCircleIsHalvedIntoOrderedPieces)
{
    const double k = 55.22847498307936;
    auto first = UIBezierPathConvertBezier3::fromControlPoints({ 100, 0 }, { 100, k }, { k, 100 }, { 0, 100 });
    EXPECT_NEAR(first->flatness(), 29.3, 0.05);
    first->subdivide();
    const int count = pieceCount(*first);
    EXPECT_GE(count, 8);
    EXPECT_LE(count, 16);
    EXPECT_EQ(first->startPoint(), (Point { 100, 0 }));
    Point previousEnd = first->startPoint();
    const UIBezierPathConvertBezier3* last = nullptr;
    for (const auto* piece = first.get(); piece; piece = piece->nextBez3()) {
        EXPECT_NEAR(Point::distance(piece->startPoint(), previousEnd), 0, 1e-9);
        EXPECT_LE(piece->flatness(), 0.5);
        previousEnd = piece->endPoint();
        last = piece;
    }
    EXPECT_NEAR(last->endPoint().x, 0, 1e-9);
    EXPECT_NEAR(last->endPoint().y, 100, 1e-9);
}

TEST(UIBezierPathConvertBezier3, LongListsAreReleasedIteratively)
{
    // A huge quarter circle subdivides into some hundred thousand pieces; dropping it must not recurse.
    const double radius = 4e10;
    const double k = 0.5522847498307936 * radius;
    auto first
        = UIBezierPathConvertBezier3::fromControlPoints({ radius, 0 }, { radius, k }, { k, radius }, { 0, radius });
    first->subdivide();
    EXPECT_GT(pieceCount(*first), 100000);
    first.reset();
}

} // namespace
} // namespace graphics
