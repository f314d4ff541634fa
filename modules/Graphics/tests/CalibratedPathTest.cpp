#include <Graphics/CalibratedPath.hpp>
#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace graphics {
namespace {

using platform::geometry::Path;
using platform::geometry::PathElementKind;

Path lineTo10()
{
    Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ 10, 0 });
    return path;
}

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(CalibratedPath, SingleLine)
{
    const CalibratedPath calibrated(lineTo10());
    EXPECT_EQ(calibrated.percents(), std::vector<double> { 1.0 });
    expectNear(calibrated.pointAtPercent(0.25), { 2.5, 0 });
    expectNear(calibrated.pointAtPercent(1.5), { 10, 0 });
    expectNear(calibrated.pointAtPercent(-3), { 0, 0 });
    EXPECT_EQ(calibrated.startAngle(), 0.0);

    const auto split = calibrated.splitAtPercent(0.25);
    ASSERT_TRUE(split);
    expectNear(split->location, { 2.5, 0 });
    Path before;
    before.moveTo({ 0, 0 });
    before.lineTo({ 2.5, 0 });
    Path after;
    after.moveTo({ 2.5, 0 });
    after.lineTo({ 10, 0 });
    EXPECT_EQ(split->pathOut0, before);
    EXPECT_EQ(split->pathOut1, after);

    EXPECT_FALSE(calibrated.splitAtPercent(0)->pathOut0);
    EXPECT_TRUE(calibrated.splitAtPercent(0)->pathOut1);
    EXPECT_TRUE(calibrated.splitAtPercent(1)->pathOut0);
    EXPECT_FALSE(calibrated.splitAtPercent(1)->pathOut1);
}

TEST(CalibratedPath, PathsWithoutPieces)
{
    Path quads;
    quads.moveTo({ 0, 0 });
    quads.quadTo({ 5, 5 }, { 10, 0 });
    const CalibratedPath calibrated(quads);
    EXPECT_TRUE(calibrated.segments().empty());
    EXPECT_TRUE(std::isinf(calibrated.pointAtPercent(0.5).x()));
    EXPECT_FALSE(calibrated.pointAndAngleAtPercent(0.5));
    EXPECT_FALSE(calibrated.splitAtPercent(0.5));
    EXPECT_EQ(calibrated.startAngle(), 0.0);
}

TEST(CalibratedPath, CloseAddsNoPiece)
{
    Path square;
    square.moveTo({ 0, 0 });
    square.lineTo({ 10, 0 });
    square.lineTo({ 10, 10 });
    square.lineTo({ 0, 10 });
    square.close();
    const CalibratedPath calibrated(square);
    EXPECT_EQ(calibrated.segments().size(), 3u);
    EXPECT_NEAR(calibrated.percents()[0], 1.0 / 3, 1e-15);
    const auto [point, angle] = *calibrated.pointAndAngleAtPercent(0.5);
    expectNear(point, { 10, 5 });
    EXPECT_NEAR(angle, M_PI / 2, 1e-12);
    EXPECT_EQ(calibrated, CalibratedPath(square));
    EXPECT_FALSE(calibrated == CalibratedPath(lineTo10()));
}

TEST(CalibratedPath, SplitExactlyAtAnInnerPieceEndKeepsTheFollowingPieces)
{
    Path corner;
    corner.moveTo({ 0, 0 });
    corner.lineTo({ 10, 0 });
    corner.lineTo({ 10, 10 });
    const auto split = CalibratedPath(corner).splitAtPercent(0.5);
    ASSERT_TRUE(split);
    expectNear(split->location, { 10, 0 });
    ASSERT_TRUE(split->pathOut0);
    ASSERT_TRUE(split->pathOut1);
    Path after;
    after.moveTo({ 10, 0 });
    after.lineTo({ 10, 10 });
    EXPECT_EQ(*split->pathOut1, after);
    EXPECT_EQ(split->pathOut0->elements().size(), 2u);
}

TEST(CalibratedPath, ZeroLengthsGiveNumbersNotNaN)
{
    // A first piece of zero length.
    Path startsStill;
    startsStill.moveTo({ 0, 0 });
    startsStill.lineTo({ 0, 0 });
    startsStill.cubicTo({ 3, 0 }, { 7, 0 }, { 10, 0 });
    const CalibratedPath first(startsStill);
    expectNear(first.pointAtPercent(0), { 0, 0 });
    expectNear(first.pointAtPercent(0.5), { 5, 0 }, 1e-6);
    const auto [point, angle] = *first.pointAndAngleAtPercent(0);
    EXPECT_FALSE(std::isnan(point.x()) || std::isnan(angle));

    // A path of zero total length.
    Path still;
    still.moveTo({ 3, 4 });
    still.cubicTo({ 3, 4 }, { 3, 4 }, { 3, 4 });
    const CalibratedPath none(still);
    for (const double percent : { 0.0, 0.5, 1.0 }) {
        expectNear(none.pointAtPercent(percent), { 3, 4 });
        const auto split = none.splitAtPercent(percent);
        ASSERT_TRUE(split);
        expectNear(split->location, { 3, 4 });
    }
}

TEST(CalibratedPath, CubicPointsFollowTheArcLength)
{
    Path curve;
    curve.moveTo({ 0, 0 });
    curve.cubicTo({ 0, 100 }, { 100, 100 }, { 100, 0 });
    const CalibratedPath calibrated(curve);
    const auto segment = Segment::make(0, 0, 0, 100, 100, 100, 100, 0);
    const double total = segment->length();
    for (const double percent : { 0.1, 0.37, 0.5, 0.8 }) {
        const QPointF p = calibrated.pointAtPercent(percent);
        const auto t = segment->parameterOf({ p.x(), p.y() });
        ASSERT_TRUE(t);
        EXPECT_NEAR(segment->length(0, *t) / total, percent, 2e-3);
    }
    const auto split = calibrated.splitAtPercent(0.5);
    ASSERT_TRUE(split && split->pathOut0 && split->pathOut1);
    expectNear(split->location, { 50, 75 }, 1e-6);
    EXPECT_EQ(split->pathOut1->elements().back().kind(), PathElementKind::cubicCurve);
    expectNear(*split->pathOut1->elements().back().endPoint(), { 100, 0 }, 1e-9);
    EXPECT_NEAR(calibrated.startAngle(), M_PI / 2, 1e-12);
}

TEST(BezierSegment, LengthTables)
{
    // Short, flat: one flattening piece, a table of 5 entries.
    const auto flat = BezierSegment::fromControlPoints({ 0, 0 }, { 0.3, 0 }, { 0.6, 0 }, { 1, 0 });
    EXPECT_EQ(flat.lengthLUT.size(), 5u);
    EXPECT_NEAR(flat.length(), 1.0, 1e-12);
    // End point on the start point: an empty chord, every entry 0.
    const auto closed = BezierSegment::fromControlPoints({ 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 });
    EXPECT_EQ(closed.lengthLUT, std::vector<double>(5, 0.0));
    const auto tear = BezierSegment::fromControlPoints({ 0, 0 }, { 30, 40 }, { -30, 40 }, { 0, 0 });
    EXPECT_TRUE(std::all_of(tear.lengthLUT.begin(), tear.lengthLUT.end(), [](double t) { return t == 0.0; }));
    // A long curve gets a finer table, capped at 1001 entries.
    const auto long_ = BezierSegment::fromControlPoints({ 0, 0 }, { 0, 5000 }, { 5000, 5000 }, { 5000, 0 });
    EXPECT_GT(long_.lengthLUT.size(), 5u);
    EXPECT_LE(long_.lengthLUT.size(), 1001u);
    EXPECT_NEAR(long_.lengthLUT.back(), 1.0, 1e-12);
}

TEST(BezierSegment, LargeCurvesKeepTheirShapeWithBoundedWork)
{
    // An arch at growing sizes; the largest is a coordinate found in a damaged stored motion path, which once
    // asked the flattening for gigabytes.
    for (const double size : { 1e4, 1e6, 1e12, 9.1e242 }) {
        const auto arch = BezierSegment::fromControlPoints({ 0, 0 }, { 0, size }, { size, size }, { size, 0 });
        ASSERT_GE(arch.lengthLUT.size(), 5u) << size;
        ASSERT_LE(arch.lengthLUT.size(), 1001u) << size;
        EXPECT_EQ(arch.lengthLUT.front(), 0.0) << size;
        EXPECT_NEAR(arch.lengthLUT.back(), 1.0, 1e-12) << size;
        EXPECT_TRUE(std::is_sorted(arch.lengthLUT.begin(), arch.lengthLUT.end())) << size;
        // The middle of the arc length is the top of the arch, as for the same arch at 100 units.
        const QPointF middle = arch.pointAtPercent(0.5);
        EXPECT_NEAR(middle.x() / size, 0.5, 1e-3) << size;
        EXPECT_NEAR(middle.y() / size, 0.75, 1e-3) << size;
    }
}

TEST(BezierSegment, FlatteningHalvesAndFlatness)
{
    const BezierSubsegment whole { 1, 2, 3, 4, 5, 6, 7, 8, 0, 1 };
    const auto [first, second] = whole.halves();
    EXPECT_EQ(first.t1, 0.5);
    EXPECT_EQ(second.t0, 0.5);
    // The halves meet at the curve's midpoint.
    EXPECT_DOUBLE_EQ(first.ax + first.bx + first.cx + first.dx, second.dx);
    EXPECT_DOUBLE_EQ(second.ax + second.bx + second.cx + second.dx, 1 + 3 + 5 + 7);
    const auto arch = BezierSegment::fromControlPoints({ 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 });
    const BezierSubsegment archPiece { arch.ax, arch.ay, arch.bx, arch.by, arch.cx, arch.cy, arch.dx, arch.dy, 0, 1 };
    EXPECT_NEAR(archPiece.flatness(), 7.5, 1e-12);
    EXPECT_EQ(archPiece.squaredChordLength(), 100);
}

} // namespace
} // namespace graphics
