#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace graphics {
namespace {

TEST(SegmentMeasures, StraightLengthIsTheChord)
{
    EXPECT_EQ(Segment::make(0, 0, 1, 4.0 / 3, 2, 8.0 / 3, 3, 4)->length(), 5.0);
    // Handles at the thirds run the line at constant speed.
    EXPECT_NEAR(Segment::make(0, 0, 1, 4.0 / 3, 2, 8.0 / 3, 3, 4)->length(0.2, 0.6), 2.0, 1e-12);
    // Handles at the ends do not: the parameter is not the share of the length.
    EXPECT_GT(Segment::makeLine({ 0, 0 }, { 3, 4 })->length(0.2, 0.6), 2.0);
}

TEST(SegmentMeasures, CurveLengthByQuadrature)
{
    const double k = 0.5522847498307936 * 100;
    const auto quarter = Segment::make(100, 0, 100, k, k, 100, 0, 100);
    EXPECT_NEAR(quarter->length(), M_PI * 50, 0.03);
    EXPECT_NEAR(quarter->length(0, 0.5) * 2, quarter->length(), 1e-9);
}

TEST(SegmentMeasures, ParameterAtLength)
{
    const auto s = Segment::make(0, 0, 10, 30, 40, 30, 50, 0);
    const double total = s->length();
    EXPECT_EQ(*s->parameterAtLength(total), 1.0);
    EXPECT_FALSE(s->parameterAtLength(total + 0.001));
    EXPECT_EQ(*s->parameterAtLength(0, 0.3), 0.3);
    const auto half = s->parameterAtLength(total / 2);
    ASSERT_TRUE(half);
    EXPECT_NEAR(*half, 0.5, 1e-9); // symmetric curve
    // Backwards from the end without a start.
    const auto back = s->parameterAtLength(-total / 4);
    ASSERT_TRUE(back);
    EXPECT_NEAR(s->length(*back, 1), total / 4, 1e-6);
    const auto fromStart = s->parameterAtLength(total / 4, 0.2);
    ASSERT_TRUE(fromStart);
    EXPECT_NEAR(s->length(0.2, *fromStart), total / 4, 1e-6);
    EXPECT_NEAR(s->pointAtLength(total / 2)->x, 25, 1e-7);
}

TEST(SegmentMeasures, ParameterOfAPoint)
{
    // An S whose x runs back and forth: the x of the point is met at three parameters.
    const auto s = Segment::make(0, 0, 100, 100, -50, 100, 50, 0);
    const double t = 0.8;
    const Point p = *s->point(t);
    const auto found = s->parameterOf(p);
    ASSERT_TRUE(found);
    EXPECT_NEAR(*found, t, 1e-9);
    EXPECT_EQ(*s->parameterOf({ 50 + 1e-8, 0 }), 1.0);
    EXPECT_EQ(*s->parameterOf({ 0, 0 }), 0.0);
    EXPECT_FALSE(s->parameterOf({ 500, 500 }));
}

TEST(SegmentMeasures, RootsAlongAnAxis)
{
    const auto s = Segment::make(0, 0, 10, 10, 20, 10, 30, 0);
    EXPECT_TRUE(s->roots(Axis::y, 20, { 0, 1 }).empty());
    auto roots = s->roots(Axis::y, 5, { 0, 1 });
    ASSERT_EQ(roots.size(), 2u);
    for (const double t : roots) {
        EXPECT_NEAR(s->point(t)->y, 5, 1e-9);
    }
}

TEST(SegmentMeasures, LengthTable)
{
    EXPECT_EQ(Segment::makeLine({ 0, 0 }, { 5, 0 })->lengthLUT(), (std::vector<double> { 0, 1 }));
    const auto curve = Segment::make(0, 0, 10, 30, 40, 30, 50, 0);
    const auto& table = curve->lengthLUT();
    ASSERT_GE(table.size(), 5u);
    EXPECT_EQ(table.front(), 0.0);
    EXPECT_NEAR(table.back(), 1.0, 1e-12);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
}

TEST(SegmentMeasures, CanonicalTypeTable)
{
    struct Case {
        const char* name;
        std::shared_ptr<Segment> segment;
        BezierCanonicalType type;
    };
    const std::vector<Case> cases {
        { "handles 1e-5 off the chord", Segment::make(0, 0, 3, 1e-5, 6, -1e-5, 10, 0), BezierCanonicalType::linear },
        { "arch", Segment::make(0, 0, 0, 10, 10, 10, 10, 0), BezierCanonicalType::noInflection },
        { "handles 1e-3 off the chord", Segment::make(0, 0, 3, 1e-3, 6, 1e-3, 10, 0),
            BezierCanonicalType::noInflection },
        { "S curve", Segment::make(0, 0, 10, 10, 20, -10, 30, 0), BezierCanonicalType::singleInflection },
        { "loop", Segment::make(0, 0, 300, 300, -100, 300, 200, 0), BezierCanonicalType::loop },
        // Canonical end point (0, 0.75): on the cusp curve.
        { "cusp", Segment::make(0, 0, 0, 1, 1, 1, 0, 0.75), BezierCanonicalType::cusp },
        // Canonical end point (0, 0): on the loop boundary at both ends.
        { "loop at both ends", Segment::make(0, 0, 0, 1, 1, 1, 0, 0), BezierCanonicalType::loopAt0And1 },
        { "double inflection", Segment::make(0, 0, 0, 1, 1, 1, 0.5, 0.99), BezierCanonicalType::doubleInflection },
        { "loop at 0", Segment::make(0, 0, 0, 1, 1, 1, -1, -4.0 / 3), BezierCanonicalType::loopAt0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.segment->canonicalType(), c.type) << c.name;
    }
    EXPECT_EQ(bezierCanonicalTypeFromRawValue(8), BezierCanonicalType::cusp);
    EXPECT_FALSE(bezierCanonicalTypeFromRawValue(9));
}

TEST(SegmentMeasures, CanonicalTypeIsCachedAndAssignable)
{
    const auto s = Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
    s->setCanonicalType(BezierCanonicalType::cusp);
    EXPECT_EQ(s->canonicalType(), BezierCanonicalType::cusp);
}

} // namespace
} // namespace graphics
