#include <Graphics/ZQGraphicsBezier3.hpp>

#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <vector>

namespace graphics {
namespace {

QPointF cubicAt(const std::array<QPointF, 4>& p, double t)
{
    const double u = 1.0 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The squared distance from a sample to the nearest of many points along the fitted chain.
double squaredDistanceToFit(const std::vector<QPointF>& points, const QPointF& sample)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s + 3 < points.size(); s += 3) {
        const std::array<QPointF, 4> bez { points[s], points[s + 1], points[s + 2], points[s + 3] };
        for (int i = 0; i <= 400; ++i) {
            const double d = distance(cubicAt(bez, i / 400.0), sample);
            best = std::min(best, d * d);
        }
    }
    return best;
}

QPointF unit(const QPointF& v)
{
    return v / std::hypot(v.x(), v.y());
}

TEST(ZQGraphicsBezier3, NoPointsGiveAnEmptyFit)
{
    ZQGraphicsBezier3 fit(std::span<const QPointF> {}, 36.0);
    EXPECT_TRUE(fit.points().empty());
    EXPECT_TRUE(fit.splitIndexes().empty());
}

TEST(ZQGraphicsBezier3, OnePointIsOneDegenerateSegment)
{
    const std::vector<QPointF> samples { { 3, 4 } };
    ZQGraphicsBezier3 fit(samples, 36.0);
    EXPECT_EQ(fit.points(), std::vector<QPointF>(4, QPointF(3, 4)));
    EXPECT_EQ(fit.splitIndexes(), std::set<int> { 0 });
}

TEST(ZQGraphicsBezier3, TwoPointsGiveAStraightSegmentWithHandlesAtTheThirds)
{
    const std::vector<QPointF> samples { { 0, 0 }, { 9, 0 } };
    ZQGraphicsBezier3 fit(samples, 36.0);
    const std::vector<QPointF> expected { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 9, 0 } };
    EXPECT_EQ(fit.points(), expected);
    EXPECT_EQ(fit.splitIndexes(), std::set<int> { 1 });
}

TEST(ZQGraphicsBezier3, IdenticalPointsCollapseToOneSegment)
{
    const std::vector<QPointF> samples(7, QPointF(5, 5));
    ZQGraphicsBezier3 fit(samples, 36.0);
    EXPECT_EQ(fit.points(), std::vector<QPointF>(4, QPointF(5, 5)));
    EXPECT_EQ(fit.splitIndexes(), std::set<int> { 6 });
}

TEST(ZQGraphicsBezier3, EvenlySpacedLineIsOneExactSegment)
{
    std::vector<QPointF> samples;
    for (int i = 0; i <= 10; ++i) {
        samples.emplace_back(3.0 * i, 1.5 * i);
    }
    ZQGraphicsBezier3 fit(samples, 0.5);
    ASSERT_EQ(fit.points().size(), 4u);
    EXPECT_NEAR(distance(fit.points()[1], QPointF(10, 5)), 0.0, 1e-9);
    EXPECT_NEAR(distance(fit.points()[2], QPointF(20, 10)), 0.0, 1e-9);
    EXPECT_EQ(fit.splitIndexes(), std::set<int> { 10 });
}

TEST(ZQGraphicsBezier3, SampledCubicIsFittedWithinTolerance)
{
    const std::array<QPointF, 4> source { QPointF(0, 0), QPointF(40, 120), QPointF(160, -60), QPointF(200, 50) };
    std::vector<QPointF> samples;
    for (int i = 0; i <= 60; ++i) {
        samples.push_back(cubicAt(source, i / 60.0));
    }
    for (const double tolerance : { 36.0, 4.0, 0.25 }) {
        SCOPED_TRACE(tolerance);
        ZQGraphicsBezier3 fit(samples, tolerance);
        const auto& points = fit.points();
        ASSERT_EQ(points.size(), 1 + 3 * fit.splitIndexes().size());
        EXPECT_EQ(points.front(), samples.front());
        EXPECT_EQ(points.back(), samples.back());
        EXPECT_EQ(*fit.splitIndexes().rbegin(), 60);
        for (const QPointF& sample : samples) {
            EXPECT_LT(squaredDistanceToFit(points, sample), tolerance);
        }
    }
}

TEST(ZQGraphicsBezier3, ClosedStrokeHasOppositeEndTangents)
{
    std::vector<QPointF> samples;
    for (int i = 0; i <= 40; ++i) {
        const double angle = 2.0 * M_PI * i / 40.0;
        samples.emplace_back(100 * std::cos(angle), 60 * std::sin(angle));
    }
    samples.back() = samples.front();
    ZQGraphicsBezier3 fit(samples, 4.0);
    const auto& p = fit.points();
    const QPointF start = unit(p[1] - p[0]);
    const QPointF end = unit(p[p.size() - 2] - p.back());
    EXPECT_NEAR(start.x(), -end.x(), 1e-9);
    EXPECT_NEAR(start.y(), -end.y(), 1e-9);
}

TEST(ZQGraphicsBezier3, StrokeDoublingBackMeetsWithOppositeTangents)
{
    // Out along a line and back over the same samples: the split sample's neighbours coincide.
    std::vector<QPointF> samples;
    for (int i = 0; i <= 10; ++i) {
        samples.emplace_back(10.0 * i, 0.0);
    }
    for (int i = 9; i >= 0; --i) {
        samples.emplace_back(10.0 * i, 0.0);
    }
    ZQGraphicsBezier3 fit(samples, 1.0);
    const auto& p = fit.points();
    ASSERT_GE(fit.splitIndexes().size(), 2u);
    EXPECT_EQ(p.front(), samples.front());
    EXPECT_EQ(p.back(), samples.back());
    for (const QPointF& sample : samples) {
        EXPECT_LT(squaredDistanceToFit(p, sample), 1.0);
    }
    // At every joint the incoming and outgoing handles are opposite (or both empty).
    for (std::size_t joint = 3; joint + 3 < p.size(); joint += 3) {
        const QPointF in = p[joint - 1] - p[joint];
        const QPointF out = p[joint + 1] - p[joint];
        EXPECT_NEAR(in.x() * out.y() - in.y() * out.x(), 0.0, 1e-9);
        EXPECT_LE(in.x() * out.x() + in.y() * out.y(), 1e-9);
    }
}

TEST(ZQGraphicsBezier3, RefittingReplacesTheResult)
{
    ZQGraphicsBezier3 fit;
    const std::vector<QPointF> first { { 0, 0 }, { 9, 0 } };
    const std::vector<QPointF> second { { 1, 1 } };
    fit.fitCurve(first, 36.0);
    fit.fitCurve(second, 36.0);
    EXPECT_EQ(fit.points().size(), 4u);
    EXPECT_EQ(fit.splitIndexes(), std::set<int> { 0 });
}

} // namespace
} // namespace graphics
