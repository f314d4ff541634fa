// The colour chooser's events as reducers: the fill colour, recolouring the selection, the drag's scratch mark.
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingTool.hpp>
#include <Drawing/SharedControlReducers.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using color_view::ColorChooserEvent;
using model::DrawingToolType;

struct OtherScratch { };

DrawingReducer onlyReducer(const ColorChooserEvent& event)
{
    std::vector<DrawingReducer> reducers;
    bool completed = false;
    auto subscription = colorChooserEventReducers(event).subscribe(
        [&](const DrawingReducer& reducer) { reducers.push_back(reducer); }, [](std::exception_ptr) {},
        [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(reducers.size(), 1U);
    return reducers.empty() ? noChangeReducer() : reducers.front();
}

DrawingModel modelWith(DrawingToolType tool, std::optional<std::set<std::int64_t>> selection, std::any scratch)
{
    auto document = documentWith({ square(0, 0, 10, Qt::red), square(20, 0, 10, Qt::red) }, std::move(selection));
    document.selectedTool = tool;
    ShapeToolState shape { platform::geometry::Path(), QTransform(), model::Color::solid(Qt::red) };
    return DrawingModel { std::move(document), std::move(scratch), DrawingToolState(shape) };
}

QColor elementColor(const DrawingModel& model, std::size_t index)
{
    const auto& shape = *elementsOf(drawingAt(model.document)).at(index).shape();
    return shape.color.solidColor().value_or(QColor());
}

TEST(ColorChooserReducers, AColourBecomesTheFillColourAndRecoloursTheSelectionOnlyWithSelectOrNodeTools)
{
    struct Case {
        const char* name;
        DrawingToolType tool;
        std::optional<std::set<std::int64_t>> selection;
        bool recoloursFirst;
        bool newVersion;
    };
    const Case cases[] = {
        { "brush", DrawingToolType::brush, std::set<std::int64_t> { 0 }, false, false },
        { "transform", DrawingToolType::transform, std::set<std::int64_t> { 0 }, true, true },
        { "modify", DrawingToolType::modify, std::set<std::int64_t> { 0 }, true, true },
        { "transform, empty selection", DrawingToolType::transform, std::set<std::int64_t> {}, false, false },
        { "modify, no selection", DrawingToolType::modify, std::nullopt, false, false },
    };
    for (const auto& test : cases) {
        for (const auto& event : { ColorChooserEvent::changed(model::Color::solid(Qt::green)),
                 ColorChooserEvent::selected(model::Color::solid(Qt::green)) }) {
            SCOPED_TRACE(std::string(test.name) + " " + color_view::describe(event));
            const auto model = modelWith(test.tool, test.selection, std::any(OtherScratch {}));
            const auto state = onlyReducer(event)(model);
            ASSERT_TRUE(state);
            EXPECT_EQ(state->action, DrawingAction::fillColorModified);
            EXPECT_EQ(state->model.document.fillColor, model::Color::solid(Qt::green));
            EXPECT_EQ(elementColor(state->model, 0), test.recoloursFirst ? QColor(Qt::green) : QColor(Qt::red));
            EXPECT_EQ(elementColor(state->model, 1), QColor(Qt::red));
            EXPECT_EQ(drawingAt(state->model.document).version != drawingAt(model.document).version, test.newVersion);
            EXPECT_EQ(state->model.scratchState.type(), typeid(OtherScratch));
            EXPECT_FALSE(state->model.toolState);
        }
    }
}

TEST(ColorChooserReducers, BeganMarksTheDragOnlyWhenNoOtherGestureRunsAndEndedRemovesOnlyItsOwnMark)
{
    struct Case {
        const char* name;
        ColorChooserEvent event;
        std::any scratch;
        const std::type_info& expected;
    };
    const Case cases[] = {
        { "began without scratch", ColorChooserEvent::began(), std::any(), typeid(ColorPickerScratchState) },
        { "began keeps another scratch", ColorChooserEvent::began(), std::any(OtherScratch {}), typeid(OtherScratch) },
        { "began keeps its own", ColorChooserEvent::began(), std::any(ColorPickerScratchState {}),
            typeid(ColorPickerScratchState) },
        { "ended clears its own", ColorChooserEvent::ended(), std::any(ColorPickerScratchState {}), typeid(void) },
        { "ended keeps another scratch", ColorChooserEvent::ended(), std::any(OtherScratch {}), typeid(OtherScratch) },
        { "ended without scratch", ColorChooserEvent::ended(), std::any(), typeid(void) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto model = modelWith(DrawingToolType::transform, std::set<std::int64_t> { 0 }, test.scratch);
        const auto state = onlyReducer(test.event)(model);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->action, DrawingAction::fillColorModified);
        EXPECT_EQ(state->model.document, model.document);
        EXPECT_EQ(state->model.scratchState.type(), test.expected);
        EXPECT_FALSE(state->model.toolState);
    }
}

} // namespace
