#include <platform/geometry/Path.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::geometry;
using platform::hashing::hashOf;

namespace {

std::vector<PathElementKind> kinds(const Path& path)
{
    std::vector<PathElementKind> result;
    path.forEach([&](const PathElement& element) { result.push_back(element.kind()); });
    return result;
}

Path sample()
{
    Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ 10, 0 });
    path.quadTo({ 15, 5 }, { 10, 10 });
    path.cubicTo({ 5, 15 }, { 0, 15 }, { 0, 10 });
    path.close();
    return path;
}

} // namespace

TEST(Path, KeepsAllFiveElementKindsWithTheirPoints)
{
    const Path path = sample();
    using K = PathElementKind;
    EXPECT_EQ(kinds(path), (std::vector<K> { K::move, K::line, K::quadCurve, K::cubicCurve, K::close }));
    const auto& elements = path.elements();
    ASSERT_EQ(elements[2].points().size(), 2u);
    EXPECT_EQ(elements[2].points()[0], QPointF(15, 5));
    ASSERT_EQ(elements[3].points().size(), 3u);
    EXPECT_EQ(elements[3].points()[1], QPointF(0, 15));
    EXPECT_TRUE(elements[4].points().empty());
    EXPECT_FALSE(elements[4].endPoint().has_value());
    EXPECT_EQ(*elements[3].endPoint(), QPointF(0, 10));
}

TEST(Path, CurrentPointFollowsSegmentsAndReturnsToStartOnClose)
{
    Path path;
    EXPECT_FALSE(path.currentPoint());
    path.moveTo({ 1, 2 });
    path.lineTo({ 5, 6 });
    EXPECT_EQ(*path.currentPoint(), QPointF(5, 6));
    path.close();
    EXPECT_EQ(*path.currentPoint(), QPointF(1, 2));
}

TEST(Path, SegmentsWithoutCurrentPointAreIgnored)
{
    Path path;
    path.lineTo({ 1, 1 });
    path.quadTo({ 1, 1 }, { 2, 2 });
    path.cubicTo({ 1, 1 }, { 2, 2 }, { 3, 3 });
    path.close();
    EXPECT_TRUE(path.isEmpty());
}

TEST(Path, EqualityAndHashCoverKindsAndPointsExactly)
{
    EXPECT_EQ(sample(), sample());
    EXPECT_EQ(hashOf(sample()), hashOf(sample()));

    Path moved = sample();
    moved.lineTo({ 1e-13, 0 });
    EXPECT_NE(moved, sample());

    Path lineInsteadOfMove;
    lineInsteadOfMove.moveTo({ 0, 0 });
    lineInsteadOfMove.lineTo({ 1, 1 });
    Path twoMoves;
    twoMoves.moveTo({ 0, 0 });
    twoMoves.moveTo({ 1, 1 });
    EXPECT_NE(lineInsteadOfMove, twoMoves);
    EXPECT_NE(hashOf(lineInsteadOfMove), hashOf(twoMoves));

    Path negativeZero;
    negativeZero.moveTo({ -0.0, 0.0 });
    Path zero;
    zero.moveTo({ 0.0, -0.0 });
    EXPECT_EQ(negativeZero, zero);
    EXPECT_EQ(hashOf(negativeZero), hashOf(zero));
}

TEST(Path, BuildersMapPointsThroughTransform)
{
    const QTransform transform = QTransform::fromTranslate(100, 200).scale(2, 3);
    Path built;
    built.moveTo({ 0, 0 }, transform);
    built.lineTo({ 10, 0 }, transform);
    built.quadTo({ 15, 5 }, { 10, 10 }, transform);
    built.cubicTo({ 5, 15 }, { 0, 15 }, { 0, 10 }, transform);
    built.close();
    EXPECT_EQ(built, sample().transformed(transform));
    EXPECT_EQ(built.elements()[1].points()[0], QPointF(120, 200));
    EXPECT_EQ(built.elements()[3].points()[0], QPointF(110, 245));

    Path added;
    added.addPath(sample(), transform);
    EXPECT_EQ(added, built);
}

TEST(Path, AddRectRunsFromTopLeftAroundAndCloses)
{
    Path path;
    path.addRect(QRectF(10, 20, -10, 5)); // normalised first
    ASSERT_EQ(path.elements().size(), 5u);
    const std::vector<QPointF> expected { { 0, 20 }, { 10, 20 }, { 10, 25 }, { 0, 25 } };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(path.elements()[i].points()[0], expected[i]) << i;
    }
    EXPECT_EQ(path.elements()[4].kind(), PathElementKind::close);

    Path transformed;
    transformed.addRect(QRectF(0, 0, 1, 1), QTransform::fromScale(4, 2));
    EXPECT_EQ(transformed.boundingRect(), QRectF(0, 0, 4, 2));
}

TEST(Path, AddEllipseStartsRightPassesBottomFirstAndFitsRect)
{
    Path path;
    path.addEllipse(QRectF(0, 0, 20, 10));
    using K = PathElementKind;
    EXPECT_EQ(kinds(path),
        (std::vector<K> { K::move, K::cubicCurve, K::cubicCurve, K::cubicCurve, K::cubicCurve, K::close }));
    EXPECT_EQ(*path.elements()[0].endPoint(), QPointF(20, 5));
    EXPECT_EQ(*path.elements()[1].endPoint(), QPointF(10, 10));
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), 0, 1e-9);
    EXPECT_NEAR(bounds.top(), 0, 1e-9);
    EXPECT_NEAR(bounds.right(), 20, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 10, 1e-9);
}

TEST(Path, AddLines)
{
    Path path;
    path.addLines(std::span<const QPointF>());
    EXPECT_TRUE(path.isEmpty());
    const std::vector<QPointF> points { { 0, 0 }, { 1, 0 }, { 1, 1 } };
    path.addLines(points);
    using K = PathElementKind;
    EXPECT_EQ(kinds(path), (std::vector<K> { K::move, K::line, K::line }));
}

TEST(Path, PainterPathRoundTripKeepsShape)
{
    const QPainterPath painterPath = sample().toPainterPath();
    EXPECT_TRUE(painterPath.contains(QPointF(5, 5)));
    EXPECT_FALSE(painterPath.contains(QPointF(20, 20)));
    EXPECT_EQ(painterPath.elementAt(0).type, QPainterPath::MoveToElement);

    const Path back = Path::fromPainterPath(painterPath);
    using K = PathElementKind;
    // The quad comes back as a cubic; the close as the line that closes the subpath.
    EXPECT_EQ(kinds(back), (std::vector<K> { K::move, K::line, K::cubicCurve, K::cubicCurve, K::line }));
    EXPECT_EQ(*back.elements()[2].endPoint(), QPointF(10, 10));
    EXPECT_TRUE(back.toPainterPath().contains(QPointF(5, 5)));
}
