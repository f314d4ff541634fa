// The transform tool's box and its handle drags: the choice between rotating and scaling, the factors, the
// anchors, and the elements a drag leaves alone.
#include "CanvasFixtures.hpp"
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/HandleGeometry.hpp>
#include <Drawing/TransformHandles.hpp>

#include <Graphics/ShapeOperations.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace drawing;
using namespace drawing_test;
using transform_tool::TransformType;

// Two selected squares side by side, canvas (0, 0) to (100, 50), and an unselected one beyond.
model::DrawingSequenceDocument selection(std::optional<std::set<std::int64_t>> selected = IndexSet { 0, 1 })
{
    return documentWith({ rect(0, 0, 50, 50), rect(50, 0, 50, 50), square(200, 200, 10) }, std::move(selected));
}

QRectF box(const model::DrawingSequenceDocument& document, std::size_t index)
{
    return graphics::boundingBox(*elementsOf(drawingAt(document))[index].shape()).rect();
}

QRectF selectionBox(const model::DrawingSequenceDocument& document)
{
    return box(document, 0).united(box(document, 1));
}

void expectRect(const QRectF& actual, const QRectF& expected, const std::string& what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-3) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-3) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-3) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-3) << what;
}

// A corner drag decided on its first move past 10 points.
TransformToolState decided(int corner, QPointF start, QPointF first, const FixedCanvas& canvas = FixedCanvas())
{
    auto state = TransformToolState::make(selection(), corner, start, canvas);
    EXPECT_TRUE(state);
    return state->moved(first, false);
}

TEST(TransformHandles, TheBoxAndItsPointsFollowTheSelection)
{
    EXPECT_FALSE(selectedElementsBoundingBox(selection(std::nullopt)));
    EXPECT_TRUE(selectedElementsBoundingBox(selection(IndexSet {}))->isEmpty()) << "present but selecting nothing";
    EXPECT_EQ(selectedElementsBoundingBox(selection())->rect(), QRectF(0, 0, 100, 50));

    const auto points = boxHandlePoints(0, 0, 100, 50);
    EXPECT_EQ(points[2], QPointF(100, 50));
    EXPECT_EQ(points[5], QPointF(100, 25));
    EXPECT_EQ(points[7], QPointF(0, 25));
    const Quad corners { QPointF(0, 0), QPointF(100, 0), QPointF(100, 50), QPointF(0, 50) };
    EXPECT_EQ(outerCorners(corners)[0], QPointF(-10, -10));
    EXPECT_EQ(outerCorners(corners)[2], QPointF(110, 60));
    EXPECT_EQ(edgeMidpoints(corners)[3], QPointF(0, 25));

    const auto made = transform_tool::SelectedBox::make(selection(), QTransform(), FixedCanvas(2, { 5, 5 }));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->innerViewCorners[2], QPointF(205, 105));
    EXPECT_EQ(made->viewCenter, QPointF(105, 55));
    EXPECT_DOUBLE_EQ(made->aspectRatio, 0.5);
    EXPECT_FALSE(transform_tool::SelectedBox::make(selection(std::nullopt), QTransform(), FixedCanvas()));
}

TEST(TransformHandles, TheDirectionOfTheFirstMoveChoosesRotateOrScale)
{
    struct Case {
        double degrees;
        bool rotates;
    };
    const Case cases[] = { { 45, false }, { 45.1, true }, { 90, true }, { 135, true }, { 135.1, false }, { -45, true },
        { -135, false }, { -134.9, true }, { 0, false }, { 180, false } };
    for (const Case& c : cases) {
        const double radians = c.degrees * std::numbers::pi / 180;
        QPointF drag(std::cos(radians), std::sin(radians));
        // The exact diagonals, so that the angle is exactly what the case says.
        if (std::abs(std::abs(c.degrees) - 45) < 1e-9 || std::abs(std::abs(c.degrees) - 135) < 1e-9) {
            drag = QPointF(std::abs(c.degrees) == 45 ? 1 : -1, c.degrees > 0 ? 1 : -1);
        }
        EXPECT_EQ(dragRotates(drag, QPointF(1, 0)), c.rotates) << c.degrees;
    }
}

TEST(TransformHandles, ACornerDragWaitsDecidesWithoutApplyingAndThenTransforms)
{
    // Corner 2 at view (100, 50), its outer corner at (110, 60).
    auto state = TransformToolState::make(selection(), 2, { 110, 60 }, FixedCanvas());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->transformedCorners, (std::vector<QPointF> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } }))
        << "the inner corners while pending";
    const auto still = state->moved({ 116, 68 }, false);
    EXPECT_EQ(still._transformType, TransformType::pending) << "exactly 10 points away";
    const auto deciding = still.moved({ 122, 67 }, false);
    EXPECT_EQ(deciding._transformType, TransformType::scale);
    EXPECT_EQ(deciding.document, state->document) << "the deciding move applies nothing";
    EXPECT_EQ(deciding.transformedCorners, state->transformedCorners);
    const auto applied = deciding.moved({ 210, 110 }, false);
    EXPECT_NE(applied.document, state->document);
    EXPECT_EQ(applied.moved({ 50, 200 }, false)._transformType, TransformType::scale) << "the kind holds";
    EXPECT_EQ(applied.transformedCorners.size(), 4u);
    EXPECT_EQ(applied.transformedCorners[0], QPointF(-10, -10)) << "outer corners of the transformed box";
}

TEST(TransformHandles, AProportionalScaleKeepsEqualFactorsAndTheOppositeCorner)
{
    struct Case {
        const char* name;
        QPointF finger;
        bool free;
        QRectF expected;
    };
    const Case cases[] = {
        // Pulled back to (200, 60) and projected onto the diagonal: (184, 92), both factors 1.84.
        { "proportional", { 210, 70 }, false, { 0, 0, 184, 92 } },
        { "free", { 210, 70 }, true, { 0, 0, 200, 60 } },
        { "onto the opposite corner", { 5, -5 }, false, { 0, 0, 0.1, 0.05 } },
        { "past it, mirrored", { -110, -60 }, true, { -100, -50, 100, 50 } },
    };
    for (const Case& c : cases) {
        const auto state = decided(2, { 110, 60 }, { 130, 71 }).moved(c.finger, c.free);
        ASSERT_EQ(state._transformType, TransformType::scale) << c.name;
        expectRect(selectionBox(state.document), c.expected, c.name);
        EXPECT_EQ(box(state.document, 2), QRectF(200, 200, 10, 10)) << c.name << ": not selected, not moved";
    }
    // Begun 6 points beside the handle, the first applied move jumps by that distance.
    const auto beside = decided(2, { 104, 60 }, { 124, 71 }).moved({ 104, 60 }, true);
    expectRect(selectionBox(beside.document), { 0, 0, 94, 50 }, "the jump of an off-centre start");
}

TEST(TransformHandles, AnEdgeStretchesFromTheOppositeEdgeWithoutALowerLimit)
{
    struct Case {
        const char* name;
        int handle;
        QPointF finger;
        QRectF expected;
    };
    const Case cases[] = {
        { "top at its start", 4, { 50, -10 }, { 0, 0, 100, 50 } },
        { "top 10 above the bottom", 4, { 50, 40 }, { 0, 50, 100, 0 } },
        { "top below the bottom", 4, { 50, 90 }, { 0, 50, 100, 50 } },
        { "right edge out", 5, { 160, 0 }, { 0, 0, 150, 50 } },
        { "bottom up", 6, { 70, 35 }, { 0, 0, 100, 25 } },
        { "left edge past the right", 7, { 190, 25 }, { 100, 0, 100, 50 } },
    };
    for (const Case& c : cases) {
        auto state = TransformToolState::make(selection(), c.handle, c.finger, FixedCanvas());
        ASSERT_TRUE(state) << c.name;
        EXPECT_EQ(state->_transformType, TransformType::stretch);
        expectRect(selectionBox(state->moved(c.finger, false).document), c.expected, c.name);
    }
}

TEST(TransformHandles, APlainRotationFollowsTheFingerAndComesBackExactly)
{
    // Corner 1 at outer (110, -10); the centre at (50, 25).
    const auto start = QPointF(110, -10);
    auto state = decided(1, start, { 120, 10 });
    ASSERT_EQ(state._transformType, TransformType::rotate);
    const auto turned = state.moved({ 50 + 35, 25 + 60 }, false);
    EXPECT_NE(turned.document, state.document);
    EXPECT_EQ(turned.moved(start, false).document.drawingSequence.drawings[0].elements,
        state.document.drawingSequence.drawings[0].elements)
        << "back at the start the elements are where they were";
    // With the alternate mode the selection also grows with the finger's distance from the centre.
    const auto grown = state.moved(QPointF(50, 25) + 2 * (start - QPointF(50, 25)), true);
    EXPECT_GT(selectionBox(grown.document).width(), 150);
}

TEST(TransformHandles, ASelectionWithoutWidthKeepsItsCoordinatesNumbers)
{
    // A selected vertical line's box has no width; corners, edges and the alternate rotation all run.
    auto document = documentWith({ rect(10, 0, 0, 40), square(50, 50, 5) }, IndexSet { 0 });
    struct Case {
        const char* name;
        int handle;
        QPointF start;
        QPointF first;
        QPointF then;
        bool alt;
    };
    const Case cases[] = {
        { "free scale", 2, { 20, 50 }, { 40, 60 }, { 60, 90 }, true },
        { "proportional scale", 2, { 20, 50 }, { 40, 60 }, { 60, 90 }, false },
        { "alternate rotation", 1, { 20, -10 }, { 40, -10 }, { 60, 30 }, true },
        { "stretch of the right edge", 5, { 20, 20 }, { 40, 20 }, { 60, 20 }, false },
    };
    for (const Case& c : cases) {
        auto state = TransformToolState::make(document, c.handle, c.start, FixedCanvas());
        ASSERT_TRUE(state) << c.name;
        const auto moved = state->moved(c.first, c.alt).moved(c.then, c.alt);
        for (const auto& element : elementsOf(drawingAt(moved.document))) {
            EXPECT_TRUE(isFiniteShape(*element.shape())) << c.name;
        }
        for (const QPointF& corner : moved.transformedCorners) {
            EXPECT_TRUE(std::isfinite(corner.x()) && std::isfinite(corner.y())) << c.name;
        }
    }
}

TEST(TransformHandles, OnlyTheSelectedElementsAreTransformedAndIndexesPastTheEndAreSkipped)
{
    const Elements elements { square(0, 0, 10), square(20, 0, 10) };
    const auto moved = applyingTransform(QTransform::fromTranslate(5, 0), IndexSet { 1, 7 }, elements);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], elements[0]);
    EXPECT_EQ(graphics::boundingBox(*moved[1].shape()).rect(), QRectF(25, 0, 10, 10));

    EXPECT_FALSE(TransformToolState::make(selection(std::nullopt), 0, {}, FixedCanvas()));
    auto unloaded = selection();
    unloaded.drawingSequence.drawings[0].elements.reset();
    EXPECT_FALSE(TransformToolState::make(unloaded, 0, {}, FixedCanvas()));
    EXPECT_FALSE(transform_tool::transformTypeFromRawValue(5));
    EXPECT_EQ(transform_tool::transformTypeFromRawValue(4), TransformType::transform);
}

// With the alternate rotation a square's half-side w follows the finger's distance r from the centre through
// 2w² + 40w + 128 = r², so the outer corner (10 out along both edges, which would give 200) stays a little
// beyond the finger.
TEST(TransformHandles, TheAlternateRotationSolvesForTheFingersDistance)
{
    const QPointF startCorner(20, 20); // corner 2 of a square with half-side 20, from the centre
    const struct {
        double halfSide;
        double angle;
    } cases[] = { { 30, 0.3 }, { 20, -1.2 }, { 45, 2.0 } };
    for (const auto& c : cases) {
        const double r = std::sqrt(2 * c.halfSide * c.halfSide + 40 * c.halfSide + 128);
        const QPointF finger(r * std::cos(c.angle), r * std::sin(c.angle));
        const auto turn = alternateRotation(finger, startCorner, 2, 1.0);
        EXPECT_NEAR(turn.scale, c.halfSide / 20, 1e-9) << c.halfSide;
    }
}

} // namespace
