#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace graphics {
namespace {

std::shared_ptr<Segment> arch()
{
    return Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
}

TEST(Segment, EvaluationAtTheEndsAndOutsideTheRange)
{
    const auto s = Segment::make(0.1, 0.2, 3, 7, 5, -2, 9.7, 1.3);
    EXPECT_EQ(*s->point(0), s->p0());
    EXPECT_EQ(*s->point(1), s->p3());
    EXPECT_FALSE(s->point(1.0000001));
    EXPECT_FALSE(s->point(-1e-9));
    EXPECT_FALSE(s->point(NAN));
    EXPECT_FALSE(s->curvature(2));
    const auto middle = arch()->point(0.5);
    EXPECT_NEAR(middle->x, 5, 1e-12);
    EXPECT_NEAR(middle->y, 7.5, 1e-12);
}

TEST(Segment, TangentFallsBackToTheOtherHandleWhenAHandleIsEmpty)
{
    const auto s = Segment::make(0, 0, 1e-13, 0, 0, 10, 10, 10);
    const auto tangent = s->tangent(0);
    ASSERT_TRUE(tangent);
    EXPECT_NEAR(tangent->x, 0, 1e-15);
    EXPECT_NEAR(tangent->y, 1, 1e-15);
    const auto normal = s->normal(0);
    EXPECT_NEAR(normal->x, 1, 1e-15);
    EXPECT_NEAR(normal->y, 0, 1e-15);
    // Unnormalised, the reset handle gives a zero derivative.
    EXPECT_EQ(*s->derivative(0), (Point { 0, 0 }));
}

TEST(Segment, CurvatureOfACircularArc)
{
    const double k = 0.5522847498307936 * 100;
    const auto quarter = Segment::make(100, 0, 100, k, k, 100, 0, 100);
    EXPECT_NEAR(*quarter->curvature(0.5), 1.0 / 100, 1e-4);
}

TEST(Segment, StraightnessTable)
{
    struct Case {
        const char* name;
        std::shared_ptr<Segment> segment;
        bool straight;
    };
    const std::vector<Case> cases {
        { "four coincident points", Segment::make(1, 1, 1, 1, 1, 1, 1, 1), true },
        { "handles at the ends", Segment::make(0, 0, 0, 0, 5, 5, 5, 5), true },
        { "handles on the chord", Segment::make(0, 0, 1, 1, 4, 4, 5, 5), true },
        { "closed with a handle", Segment::make(0, 0, 1, 1, 0, 0, 0, 0), false },
        { "handle off the chord", Segment::make(0, 0, 1, 1.001, 4, 4, 5, 5), false },
        { "second handle behind the start", Segment::make(0, 0, 1, 0, -2, 0, 5, 0), false },
        { "first handle past the end", Segment::make(0, 0, 6, 0, 4, 0, 5, 0), false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.segment->isStraight(), c.straight) << c.name;
    }
}

TEST(Segment, TightBoxReachesTheExtremesNotTheHandles)
{
    const auto s = arch();
    EXPECT_EQ(s->boundingBox(), (BoundingBox { 0, 0, 10, 7.5 }));
    EXPECT_EQ(s->hullBox(), (BoundingBox { 0, 0, 10, 10 }));
    s->setBoundingBox({ 1, 2, 3, 4 });
    EXPECT_EQ(s->boundingBox(), (BoundingBox { 1, 2, 3, 4 }));
}

TEST(Segment, SplitAndParts)
{
    const auto s = Segment::make(0, 0, 3, 9, 7, -4, 10, 2);
    const auto [first, second] = s->split(0.3);
    EXPECT_EQ(first->p0(), s->p0());
    EXPECT_EQ(second->p3(), s->p3());
    EXPECT_EQ(first->p3(), second->p0());
    EXPECT_NEAR(first->p3().x, s->point(0.3)->x, 1e-12);
    EXPECT_FALSE(first->chain());

    EXPECT_EQ(s->part(0, 1), s);
    const auto forward = s->part(0.25, 0.75);
    const auto backward = s->part(0.75, 0.25);
    EXPECT_EQ(backward->p0(), forward->p3());
    EXPECT_EQ(backward->p1(), forward->p2());
    EXPECT_EQ(backward->p2(), forward->p1());
    EXPECT_EQ(backward->p3(), forward->p0());
    EXPECT_NEAR(forward->p0().x, s->point(0.25)->x, 1e-12);
    EXPECT_NEAR(forward->p3().y, s->point(0.75)->y, 1e-12);
}

TEST(Segment, AreaTermsOfASquareSumToItsArea)
{
    const std::vector<Point> corners { { 0, 0 }, { 0, 2 }, { 2, 2 }, { 2, 0 } };
    double area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        area += Segment::makeLine(corners[i], corners[(i + 1) % corners.size()])->areaTerm();
    }
    EXPECT_NEAR(std::abs(area), 4.0, 1e-12);
}

TEST(Segment, CoefficientsChordAndDescription)
{
    const auto s = Segment::make(1, 2, 3, 4, 5, 6, 7, 9);
    const auto c = s->coefficients();
    const double t = 0.4;
    EXPECT_NEAR(((c[0] * t + c[2]) * t + c[4]) * t + c[6], s->point(t)->x, 1e-12);
    EXPECT_NEAR(((c[1] * t + c[3]) * t + c[5]) * t + c[7], s->point(t)->y, 1e-12);
    EXPECT_EQ(s->chordLine(), (Line { 1, 2, 6, 7 }));
    EXPECT_EQ(s->description(), "SEGMENT: [1.00, 2.00], [3.00, 4.00], [5.00, 6.00], [7.00, 9.00]");
    const auto copy = s->copy();
    EXPECT_NE(copy, s);
    EXPECT_EQ(copy->p3(), s->p3());
}

} // namespace
} // namespace graphics
