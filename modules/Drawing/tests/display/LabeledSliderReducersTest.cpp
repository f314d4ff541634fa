// A slider row's reducers driven by the mouse: a drag as one marked gesture, and the minus and plus buttons.
#include "DocumentFixtures.hpp"

#include <Drawing/SharedControlReducers.hpp>

#include <SliderGestures.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace drawing;
using namespace drawing_test;
namespace ui_test = platform::ui::test_support;

model::DrawingSequenceDocument writingBrushSize(const model::DrawingSequenceDocument& document, float value)
{
    auto next = document;
    next.brushSize = value;
    return next;
}

struct SliderRowFixture {
    SliderRowFixture()
        : row(std::make_unique<common::LabeledSlider>("Size:", false, 1.0F, 60.0F, 1.0F))
    {
        row->resize(300, 70);
        row->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(row.get(), 20000));
        subscription = labeledSliderReducers(DrawingAction::brushSizeModified, writingBrushSize, *row)
                           .subscribe([this](const DrawingReducer& reducer) { reducers.push_back(reducer); });
    }

    DrawingModel model(float brushSize) const
    {
        auto document = documentWith({ square(0, 0, 10) });
        document.brushSize = brushSize;
        ShapeToolState shape { platform::geometry::Path(), QTransform(), model::Color::solid(Qt::red) };
        return DrawingModel { std::move(document), std::any(), DrawingToolState(shape) };
    }

    std::unique_ptr<common::LabeledSlider> row;
    std::vector<DrawingReducer> reducers;
    platform::reactive::Disposable subscription;
};

TEST(LabeledSliderReducers, StepButtonsStepByOneWithinTheRangeReadWhenTheReducerRuns)
{
    struct Case {
        const char* name;
        float sliderValue;
        bool plus;
        float expected;
    };
    const Case cases[] = {
        { "minus half above the minimum", 1.5F, false, 1.0F },
        { "minus at the minimum", 1.0F, false, 1.0F },
        { "minus in the range", 30.25F, false, 29.25F },
        { "plus at the maximum", 60.0F, true, 60.0F },
        { "plus half below the maximum", 59.5F, true, 60.0F },
        { "plus in the range", 7.0F, true, 8.0F },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SliderRowFixture fixture;
        fixture.row->setValue(test.sliderValue);
        QTest::mouseClick(test.plus ? fixture.row->incrementButton() : fixture.row->decrementButton(), Qt::LeftButton);
        ASSERT_EQ(fixture.reducers.size(), 1U);
        auto input = fixture.model(10.0F);
        input.scratchState = std::any(SliderDragScratchState {});
        const auto state = fixture.reducers.front()(input);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->action, DrawingAction::brushSizeModified);
        EXPECT_FLOAT_EQ(state->model.document.brushSize, test.expected);
        EXPECT_FALSE(state->model.hasScratch());
        EXPECT_TRUE(state->model.toolState);
        EXPECT_FLOAT_EQ(fixture.row->value(), test.sliderValue) << "the buttons do not move the slider";
    }
}

TEST(LabeledSliderReducers, AButtonReducerOfAReleasedRowGivesNothing)
{
    SliderRowFixture fixture;
    fixture.row->setValue(20.0F);
    QTest::mouseClick(fixture.row->decrementButton(), Qt::LeftButton);
    ASSERT_EQ(fixture.reducers.size(), 1U);
    fixture.row.reset();
    EXPECT_FALSE(fixture.reducers.front()(fixture.model(10.0F)));
}

TEST(LabeledSliderReducers, ADragThroughTheStoreIsOneUndoStepMarkedWhileItRuns)
{
    SliderRowFixture fixture;
    fixture.subscription.dispose();
    fixture.row->setValue(10.0F);
    auto stack = makeDrawingUndoStack();
    auto store = makeDrawingStore(fixture.model(10.0F).document,
        { labeledSliderReducers(DrawingAction::brushSizeModified, writingBrushSize, *fixture.row) }, stack);
    std::vector<bool> scratchMarks;
    std::vector<float> sizes;
    auto states = store->stateObservable().subscribe([&](const DrawingState& state) {
        if (state.action == DrawingAction::brushSizeModified) {
            scratchMarks.push_back(state.model.scratchState.type() == typeid(SliderDragScratchState));
            sizes.push_back(state.model.document.brushSize);
        }
    });

    auto& slider = *fixture.row->slider();
    const QPoint start = ui_test::handleCenter(slider);
    ui_test::press(slider, start);
    for (int step = 1; step <= 4; ++step) {
        ui_test::moveTo(slider, start + QPoint(step * 10, 0));
    }
    ui_test::release(slider, start + QPoint(40, 0));

    ASSERT_GE(sizes.size(), 3U);
    EXPECT_TRUE(scratchMarks.front()) << "touch down marks the drag";
    EXPECT_FALSE(scratchMarks.back()) << "the end clears the mark";
    for (std::size_t index = 1; index + 1 < sizes.size(); ++index) {
        EXPECT_TRUE(scratchMarks[index]);
        EXPECT_NE(sizes[index], sizes[index - 1]) << "only distinct values";
    }
    EXPECT_FLOAT_EQ(store->model().document.brushSize, fixture.row->value());
    EXPECT_GT(store->model().document.brushSize, 10.0F);

    const auto undone = undoReducer(stack)(store->model());
    ASSERT_TRUE(undone);
    EXPECT_FLOAT_EQ(undone->model.document.brushSize, 10.0F) << "the whole drag is one undo step";
}

} // namespace
