// The transform tool's gestures as the store applies them: clicks, long presses and strokes, the moves, the
// selection rectangle, and the overlay.
#include "CanvasFixtures.hpp"
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/TransformHandles.hpp>
#include <Drawing/TransformTool.hpp>

#include <Graphics/ShapeOperations.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using G = TransformToolGesture;

// Red at (0, 0), green at (100, 0), blue at (0, 100), each 50 wide; the view shows the canvas as it is.
DrawingModel modelWith(std::optional<std::set<std::int64_t>> selection)
{
    auto document = documentWith(
        { square(0, 0, 50, Qt::red), square(100, 0, 50, Qt::green), square(0, 100, 50, Qt::blue) }, selection);
    document.fillColor = model::Color::solid(Qt::black);
    return { document, {}, std::nullopt };
}

std::optional<DrawingState> began(
    const DrawingModel& model, G gesture, QPointF at, const FixedCanvas& canvas = FixedCanvas())
{
    return transformBeganReducer(gesture, canvas.viewToCanvasTransform().map(at), at, canvas)(model);
}

std::optional<DrawingState> changed(const DrawingModel& model, QPointF at)
{
    return transformChangedReducer(at, nullptr)(model);
}

QRectF box(const model::DrawingSequenceDocument& document, std::size_t index)
{
    return graphics::boundingBox(*elementsOf(drawingAt(document))[index].shape()).rect();
}

TEST(TransformTool, AClickSelectsTheElementUnderItOrClearsTheSelection)
{
    struct Case {
        const char* name;
        std::optional<std::set<std::int64_t>> selection;
        QPointF at;
        bool publishes;
        std::optional<std::set<std::int64_t>> expected;
        model::Color fill;
    };
    const auto black = model::Color::solid(Qt::black);
    const Case cases[] = {
        { "an unselected element", IndexSet { 0, 2 }, { 120, 20 }, true, IndexSet { 1 },
            model::Color::solid(Qt::green) },
        { "an element of a multi-selection", IndexSet { 0, 2 }, { 20, 20 }, false, {}, black },
        { "empty canvas with a selection", IndexSet { 1 }, { 300, 300 }, true, std::nullopt, black },
        { "empty canvas with an empty selection", IndexSet {}, { 300, 300 }, false, {}, black },
        { "empty canvas without a selection", std::nullopt, { 300, 300 }, false, {}, black },
    };
    for (const Case& c : cases) {
        const auto state = began(modelWith(c.selection), G::tap, c.at);
        ASSERT_EQ(state.has_value(), c.publishes) << c.name;
        if (state) {
            EXPECT_EQ(state->model.document.selectedElementIndexSet, c.expected) << c.name;
            EXPECT_EQ(state->model.document.fillColor, c.fill) << c.name;
            EXPECT_EQ(state->action, DrawingAction::elementSelectionModified);
            EXPECT_FALSE(state->model.hasScratch());
        }
    }
}

TEST(TransformTool, ALongPressTogglesAnElementAndThenDragsAfterTwelvePoints)
{
    auto state = began(modelWith(IndexSet { 0 }), G::longPress, { 120, 20 });
    ASSERT_TRUE(state);
    EXPECT_EQ(state->model.document.selectedElementIndexSet, (IndexSet { 0, 1 }));
    ASSERT_TRUE(scratchAs<TranslateToolState>(state->model));
    const auto toggled = state->model.document;

    auto short_ = changed(state->model, { 131, 20 });
    ASSERT_TRUE(short_) << "published even when nothing moves";
    EXPECT_EQ(short_->action, DrawingAction::elementSelectionModified);
    EXPECT_EQ(short_->model.document, toggled);
    auto moved = changed(short_->model, { 132, 20 });
    EXPECT_EQ(moved->action, DrawingAction::selectedElementsModified);
    EXPECT_EQ(box(moved->model.document, 1), QRectF(112, 0, 50, 50)) << "the whole displacement at once";
    EXPECT_EQ(box(moved->model.document, 0), QRectF(12, 0, 50, 50));
    EXPECT_EQ(box(moved->model.document, 2), QRectF(0, 100, 50, 50));
    EXPECT_EQ(box(changed(moved->model, { 121, 20 })->model.document, 1), QRectF(101, 0, 50, 50))
        << "no wait once moving";
    // Cancelling keeps the toggle.
    EXPECT_EQ(cancelGestureReducer()(moved->model)->model.document, toggled);

    const auto only = began(modelWith(IndexSet { 1 }), G::longPress, { 120, 20 });
    EXPECT_EQ(only->model.document.selectedElementIndexSet, std::nullopt) << "the last one leaves: absent";
    EXPECT_FALSE(only->model.hasScratch());
    EXPECT_FALSE(changed(only->model, { 200, 200 }));

    const auto empty = began(modelWith(IndexSet { 1 }), G::longPress, { 300, 300 });
    EXPECT_EQ(empty->model.document.selectedElementIndexSet, std::nullopt);
    EXPECT_TRUE(scratchAs<ShapeSelectionBoxToolState>(empty->model));
}

TEST(TransformTool, AStrokeDragsAHandleWithinReachAndElseMovesOrDrawsARectangle)
{
    // The selection {0}: view box (-10, -10) to (60, 60); its right edge handle at (60, 25).
    struct Case {
        const char* name;
        std::optional<std::set<std::int64_t>> selection;
        QPointF at;
        const char* expected;
    };
    const Case cases[] = {
        { "on the right edge handle", IndexSet { 0 }, { 60, 25 }, "handle" },
        { "23.9 points right of it", IndexSet { 0 }, { 83.9, 25 }, "handle" },
        { "exactly 24 points right", IndexSet { 0 }, { 84, 25 }, "move" },
        { "on an unselected element", IndexSet { 0 }, { 20, 120 }, "move" },
        { "on empty canvas", IndexSet { 0 }, { 300, 300 }, "move" },
        { "without a selection", std::nullopt, { 20, 20 }, "rectangle" },
        { "with an empty selection", IndexSet {}, { 20, 20 }, "rectangle" },
    };
    for (const Case& c : cases) {
        const auto model = modelWith(c.selection);
        const auto state = began(model, G::stroke, c.at);
        ASSERT_TRUE(state) << c.name;
        const std::string kind = scratchAs<TransformToolState>(state->model) ? "handle"
            : scratchAs<TranslateToolState>(state->model)                    ? "move"
            : scratchAs<ShapeSelectionBoxToolState>(state->model)            ? "rectangle"
                                                                             : "none";
        EXPECT_EQ(kind, c.expected) << c.name;
        EXPECT_EQ(state->model.document, model.document) << c.name << ": the selection stays";
        EXPECT_FALSE(state->model.toolState);
    }
    // The reach is view points at every zoom: at zoom 2 the right edge handle sits at view (110, 50).
    const FixedCanvas zoomed(2);
    EXPECT_TRUE(
        scratchAs<TransformToolState>(began(modelWith(IndexSet { 0 }), G::stroke, { 133.9, 50 }, zoomed)->model));
    EXPECT_TRUE(scratchAs<TranslateToolState>(began(modelWith(IndexSet { 0 }), G::stroke, { 134, 50 }, zoomed)->model));
    // At equal distances the earlier handle wins: corner 1 (60, -10) before the top edge (25, -10).
    const auto tie = began(modelWith(IndexSet { 0 }), G::stroke, { 42.5, -10 });
    EXPECT_EQ(scratchAs<TransformToolState>(tie->model)->_handleIndex, 1);
    // A selection naming no element: no handle, a move.
    EXPECT_TRUE(scratchAs<TranslateToolState>(began(modelWith(IndexSet { 9 }), G::stroke, { 0, 0 })->model));
}

TEST(TransformTool, TheSelectionRectangleSelectsOverlappingBoxesOnly)
{
    const auto start = began(modelWith(std::nullopt), G::stroke, { -20, -20 }, FixedCanvas());
    ASSERT_TRUE(start);
    struct Case {
        const char* name;
        QPointF to;
        std::optional<std::set<std::int64_t>> expected;
    };
    const Case cases[] = {
        { "meeting nothing", { -5, -5 }, std::nullopt },
        { "touching the red box's corner", { 0, 0 }, std::nullopt },
        { "overlapping the red box", { 1, 1 }, IndexSet { 0 } },
        { "reaching into the green and blue boxes", { 101, 101 }, IndexSet { 0, 1, 2 } },
        { "only touching the green box's edge", { 100, 60 }, IndexSet { 0 } },
    };
    for (const Case& c : cases) {
        const auto moved = changed(start->model, c.to);
        ASSERT_TRUE(moved) << c.name;
        EXPECT_EQ(moved->model.document.selectedElementIndexSet, c.expected) << c.name;
        EXPECT_EQ(moved->action, DrawingAction::elementSelectionModified);
    }
    // The rectangle's points are view points; at zoom 2 the same view rectangle covers half the canvas.
    const auto zoomed = began(modelWith(std::nullopt), G::stroke, { -20, -20 }, FixedCanvas(2));
    EXPECT_EQ(changed(zoomed->model, { 101, 101 })->model.document.selectedElementIndexSet, IndexSet { 0 });
}

TEST(TransformTool, AMoveCountsViewPointsOverTheZoomAndADamagedZoomAsOne)
{
    for (const double viewScale : { 0.5, 1.0, 2.0, 0.0, std::numeric_limits<double>::quiet_NaN() }) {
        auto model = modelWith(IndexSet { 0 });
        model.document.viewScale = viewScale;
        const auto state = began(model, G::stroke, { 300, 300 });
        const auto moved = changed(state->model, { 320, 300 });
        const double expected = std::isfinite(viewScale) && viewScale > 0 ? 20 / viewScale : 20;
        EXPECT_NEAR(box(moved->model.document, 0).left(), expected, 1e-4) << viewScale;
    }
}

TEST(TransformTool, TheToolTakesAllThreeGestures)
{
    const TransformTool tool;
    EXPECT_EQ(tool.toolType(), model::DrawingToolType::transform);
    EXPECT_EQ(enabledRecognizers(tool), (EnabledRecognizers { true, true, true }));
}

} // namespace
