#include <Common/GeometryPathOffsets.hpp>

#include <gtest/gtest.h>

using namespace common;
using platform::geometry::Path;
using platform::geometry::PathElement;

namespace {

Path pathOf(std::initializer_list<PathElement> elements)
{
    Path path;
    for (const PathElement& element : elements) {
        path.append(element);
    }
    return path;
}

using E = PathElement;

} // namespace

TEST(GeometryPathOffsets, FirstControlPointMovesStartAndFirstCubicControl)
{
    const Path original = pathOf({ E::move({ 0, 0 }), E::cubicCurve({ 10, 0 }, { 20, 10 }, { 20, 20 }),
        E::cubicCurve({ 20, 30 }, { 10, 40 }, { 0, 40 }) });
    const Path moved = offsettingFirstControlPoint(original, { 5, -5 });
    EXPECT_EQ(moved,
        pathOf({ E::move({ 5, -5 }), E::cubicCurve({ 15, -5 }, { 20, 10 }, { 20, 20 }),
            E::cubicCurve({ 20, 30 }, { 10, 40 }, { 0, 40 }) }));
    EXPECT_EQ(original.elements()[0], E::move({ 0, 0 })); // the given path is left alone
}

TEST(GeometryPathOffsets, FirstControlPointKeepsEverythingButStartWhenPathStartsWithLine)
{
    const Path original = pathOf({ E::move({ 0, 0 }), E::line({ 10, 0 }),
        E::cubicCurve({ 10, 5 }, { 5, 10 }, { 0, 10 }), E::quadCurve({ -5, 5 }, { 0, 0 }) });
    const Path moved = offsettingFirstControlPoint(original, { 1, 1 });
    EXPECT_EQ(moved,
        pathOf({ E::move({ 1, 1 }), E::line({ 10, 0 }), E::cubicCurve({ 10, 5 }, { 5, 10 }, { 0, 10 }),
            E::quadCurve({ -5, 5 }, { 0, 0 }) }));
}

TEST(GeometryPathOffsets, FirstControlPointMovesOnlyMovesBeforeTheFirstSegment)
{
    const Path original = pathOf(
        { E::move({ 0, 0 }), E::move({ 2, 2 }), E::line({ 10, 0 }), E::move({ 50, 50 }), E::line({ 60, 60 }) });
    const Path moved = offsettingFirstControlPoint(original, { 1, 1 });
    EXPECT_EQ(moved,
        pathOf({ E::move({ 1, 1 }), E::move({ 1, 1 }), E::line({ 10, 0 }), E::move({ 50, 50 }), E::line({ 60, 60 }) }));
}

TEST(GeometryPathOffsets, ZeroLengthLinesDisappear)
{
    const Path original = pathOf({ E::move({ 0, 0 }), E::line({ 10, 0 }), E::line({ 10, 0 }), E::line({ 10, 10 }) });
    const Path expected = pathOf({ E::move({ 0, 0 }), E::line({ 10, 0 }), E::line({ 10, 10 }) });
    EXPECT_EQ(offsettingFirstControlPoint(original, { 0, 0 }), expected);
    EXPECT_EQ(offsettingLastControlPoint(original, { 10, 10 }), expected);

    // Moving the start onto the first line's end makes that line zero-length.
    EXPECT_EQ(offsettingFirstControlPoint(original, { 10, 0 }), pathOf({ E::move({ 10, 0 }), E::line({ 10, 10 }) }));
    // Moving the end onto the point before it does the same for the last line.
    EXPECT_EQ(offsettingLastControlPoint(original, { 10, 0 }), pathOf({ E::move({ 0, 0 }), E::line({ 10, 0 }) }));
}

TEST(GeometryPathOffsets, LineAfterCloseStartsAtTheSubpathStart)
{
    // After the close the pen is back at (0, 0), so the line to (10, 10) is a real segment.
    const Path original = pathOf({ E::move({ 0, 0 }), E::line({ 10, 10 }), E::close(), E::line({ 10, 10 }) });
    EXPECT_EQ(offsettingFirstControlPoint(original, { 0, 0 }), original);
    EXPECT_EQ(offsettingLastControlPoint(original, { 10, 10 }), original);
}

TEST(GeometryPathOffsets, LastControlPointMovesEndOfLastSegment)
{
    struct Case {
        Path original;
        Path expected;
    };
    const Case cases[] = {
        { pathOf({ E::move({ 0, 0 }), E::line({ 10, 0 }), E::cubicCurve({ 10, 5 }, { 5, 10 }, { 0, 10 }), E::close() }),
            pathOf(
                { E::move({ 0, 0 }), E::line({ 10, 0 }), E::cubicCurve({ 10, 5 }, { 7, 2 }, { 2, 2 }), E::close() }) },
        { pathOf({ E::move({ 0, 0 }), E::quadCurve({ 5, 5 }, { 10, 0 }), E::line({ 20, 0 }) }),
            pathOf({ E::move({ 0, 0 }), E::quadCurve({ 5, 5 }, { 10, 0 }), E::line({ 2, 2 }) }) },
        { pathOf({ E::move({ 0, 0 }), E::line({ 20, 0 }), E::quadCurve({ 5, 5 }, { 10, 0 }) }),
            pathOf({ E::move({ 0, 0 }), E::line({ 20, 0 }), E::quadCurve({ 5, 5 }, { 2, 2 }) }) },
        { pathOf({ E::move({ 0, 0 }), E::move({ 3, 3 }) }), pathOf({ E::move({ 0, 0 }), E::move({ 3, 3 }) }) },
        { Path(), Path() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offsettingLastControlPoint(c.original, { 2, 2 }), c.expected);
    }
}
