// The gesture life cycle's shared reducers and the tool bar's order.
#include "DocumentFixtures.hpp"

#include <Drawing/DrawingTool.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using T = model::DrawingToolType;

struct TestScratch : DrawingScratchState {
    TestScratch(model::DrawingSequenceDocument current, model::DrawingSequenceDocument original)
        : current(std::move(current))
        , original(std::move(original))
    {
    }
    model::DrawingSequenceDocument current;
    model::DrawingSequenceDocument original;
    DrawingAction action() const override { return DrawingAction::selectedElementsModified; }
    const model::DrawingSequenceDocument& drawingSequenceDocument() const override { return current; }
    const model::DrawingSequenceDocument& originalDrawingSequenceDocument() const override { return original; }
};

TEST(DrawingTool, EndAndCancelNeedAGestureUnderWay)
{
    const auto original = documentWith({ square(0, 0, 1) });
    const auto current = documentWith({});
    const ShapeToolState toolState { platform::geometry::Path(), QTransform(), model::Color::clear() };

    for (const auto& reducer : { endGestureReducer(), cancelGestureReducer(), noChangeReducer() }) {
        EXPECT_FALSE(reducer(DrawingModel { current, {}, toolState }));
        EXPECT_FALSE(reducer(DrawingModel { current, std::any(ColorPickerScratchState()), toolState }));
    }

    const DrawingModel gesture { current, makeScratch(TestScratch(current, original)), toolState };
    ASSERT_TRUE(scratchAs<TestScratch>(gesture));
    const auto ended = endGestureReducer()(gesture);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->model.document, current);
    EXPECT_FALSE(ended->model.hasScratch());
    EXPECT_FALSE(ended->model.toolState);
    EXPECT_EQ(ended->action, DrawingAction::selectedElementsModified);

    const auto cancelled = cancelGestureReducer()(gesture);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->model.document, original);
    EXPECT_FALSE(cancelled->model.hasScratch());
    EXPECT_FALSE(cancelled->model.toolState);
    EXPECT_FALSE(noChangeReducer()(gesture));
}

TEST(DrawingTool, TheToolBarOrderAndTheActiveToolChoice)
{
    EXPECT_EQ(toolBarToolTypes(),
        (std::array {
            T::brush, T::rectangle, T::ellipse, T::polygon, T::flower, T::fill, T::eraser, T::transform, T::modify }));
    EXPECT_EQ(toolBarPosition(T::fill), 5u);
    EXPECT_FALSE(toolBarPosition(T::picker));

    auto document = documentWith({});
    document.selectedTool = T::fill;
    const struct {
        DrawingAction action;
        T active;
        bool chooses;
    } cases[] = {
        { DrawingAction::initState, T::fill, true },
        { DrawingAction::selectedToolModified, T::brush, true },
        { DrawingAction::fillColorPicked, T::brush, true },
        { DrawingAction::undo, T::brush, true },
        { DrawingAction::undo, T::fill, false },
        { DrawingAction::elementAddedOrRemoved, T::brush, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choosesActiveTool(c.action, document, c.active), c.chooses) << c.action.value();
    }
}

} // namespace
