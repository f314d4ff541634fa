// The editor's store: undo recording, undo and redo reducers, document operations as reducers, tool states.
#include "DocumentFixtures.hpp"

#include <Drawing/DrawingStore.hpp>

#include <platform/reactive/Relays.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

static_assert(common::ReactiveModel<DrawingModel>);
static_assert(common::UndoableAction<DrawingAction>);

DrawingReducer settingFillColor(QColor color, bool scratch)
{
    return [color, scratch](const DrawingModel& model) {
        DrawingModel next = model;
        next.document.fillColor = model::Color::solid(color);
        next.scratchState = scratch ? std::any(ColorPickerScratchState()) : std::any();
        next.toolState = std::nullopt;
        return std::optional(DrawingState { std::move(next), DrawingAction::fillColorModified });
    };
}

DrawingReducer settingScratch(bool scratch)
{
    return [scratch](const DrawingModel& model) {
        DrawingModel next = model;
        next.scratchState = scratch ? std::any(ColorPickerScratchState()) : std::any();
        return std::optional(DrawingState { std::move(next), DrawingAction::fillColorModified });
    };
}

struct StoreFixture {
    StoreFixture()
        : stack(makeDrawingUndoStack())
        , store(makeDrawingStore(documentWith({ square(0, 0, 10) }), { mutations.asObservable() }, stack))
    {
        subscription = store->stateObservable().subscribe(
            [this](const DrawingState& state) { actions.push_back(state.action); });
    }

    QColor fillColor() const { return store->model().document.fillColor.solidColor().value_or(QColor()); }

    platform::reactive::PublishRelay<DrawingReducer> mutations;
    std::shared_ptr<DrawingUndoStack> stack;
    std::unique_ptr<DrawingStore> store;
    platform::reactive::Disposable subscription;
    std::vector<DrawingAction> actions;
};

TEST(DrawingStore, StartsLabelledWithTheDocumentAndAStackOfOneHundred)
{
    StoreFixture fixture;
    EXPECT_EQ(fixture.store->label(), "DRAWING STORE");
    EXPECT_EQ(fixture.actions, std::vector<DrawingAction> { DrawingAction::initState });
    EXPECT_FALSE(fixture.store->model().hasScratch());
    EXPECT_FALSE(fixture.store->model().toolState);
    EXPECT_EQ(fixture.stack->capacity(), 100);
    EXPECT_EQ(fixture.stack->cidx(), 0);
}

TEST(DrawingStore, RecordsOnlyFinishedChangedStates)
{
    StoreFixture fixture;
    fixture.mutations.accept([](const DrawingModel&) { return std::optional<DrawingState>(); });
    EXPECT_EQ(fixture.actions.size(), 1u) << "a reducer giving nothing publishes nothing";

    fixture.mutations.accept(settingFillColor(Qt::green, false));
    fixture.mutations.accept(settingFillColor(Qt::green, false));
    EXPECT_EQ(fixture.stack->cidx(), 1) << "equal consecutive states make one entry";

    // A colour drag: five changes under scratch, then the end; one entry.
    fixture.mutations.accept(settingScratch(true));
    for (const auto color : { Qt::red, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray }) {
        fixture.mutations.accept(settingFillColor(color, true));
    }
    EXPECT_EQ(fixture.stack->cidx(), 1);
    fixture.mutations.accept(settingScratch(false));
    EXPECT_EQ(fixture.stack->cidx(), 2);
    EXPECT_EQ(fixture.fillColor(), QColor(Qt::gray));
}

TEST(DrawingStore, UndoAndRedoPublishUndoAndRecordNothing)
{
    StoreFixture fixture;
    fixture.mutations.accept(settingFillColor(Qt::green, false));
    fixture.mutations.accept(undoReducer(fixture.stack));
    EXPECT_EQ(fixture.fillColor(), QColor(Qt::blue));
    EXPECT_EQ(fixture.actions.back(), DrawingAction::undo);
    EXPECT_EQ(fixture.stack->cidx(), 0);
    EXPECT_EQ(fixture.stack->eidx(), 1);

    fixture.mutations.accept(redoReducer(fixture.stack));
    EXPECT_EQ(fixture.fillColor(), QColor(Qt::green));
    EXPECT_EQ(fixture.actions.back(), DrawingAction::undo);
    EXPECT_EQ(fixture.stack->cidx(), 1);
    EXPECT_EQ(fixture.stack->eidx(), 1);

    const auto published = fixture.actions.size();
    fixture.mutations.accept(redoReducer(fixture.stack));
    EXPECT_EQ(fixture.actions.size(), published) << "nothing to redo";
}

TEST(DrawingStore, UndoDuringAGestureChangesNothing)
{
    StoreFixture fixture;
    fixture.mutations.accept(settingFillColor(Qt::green, false));
    fixture.mutations.accept(settingFillColor(Qt::red, true));
    const auto published = fixture.actions.size();

    fixture.mutations.accept(undoReducer(fixture.stack));
    EXPECT_EQ(fixture.actions.size(), published);
    EXPECT_EQ(fixture.stack->cidx(), 1) << "the stack stays where it was";
    EXPECT_EQ(fixture.fillColor(), QColor(Qt::red));

    fixture.mutations.accept(settingScratch(false));
    fixture.mutations.accept(undoReducer(fixture.stack));
    EXPECT_EQ(fixture.fillColor(), QColor(Qt::green)) << "after the gesture undo steps back over it";
}

TEST(DrawingStore, WritingTheUndoablePartKeepsTheScratchState)
{
    DrawingModel model { documentWith({}), std::any(ColorPickerScratchState()), std::nullopt };
    auto undoable = model.undoableModel();
    undoable.document.fillColor = model::Color::solid(Qt::green);
    undoable.toolState = ShapeToolState { platform::geometry::Path(), QTransform(), model::Color::clear() };
    model.setUndoableModel(undoable);
    EXPECT_TRUE(model.hasScratch());
    EXPECT_EQ(model.undoableModel(), undoable);
}

TEST(DrawingStore, DocumentOperationsClearScratchAndToolState)
{
    const DrawingModel model { documentWith({}), std::any(ColorPickerScratchState()),
        ShapeToolState { platform::geometry::Path(), QTransform(), model::Color::clear() } };
    EXPECT_FALSE(documentReducer([](const auto&) { return std::optional<model::DrawingSequenceDocument>(); },
        DrawingAction::elementAddedOrRemoved)(model));

    const auto result = documentReducer(
        [](const model::DrawingSequenceDocument& document) {
            auto next = document;
            next.brushSize = 42;
            return std::optional(next);
        },
        DrawingAction::elementAddedOrRemoved)(model);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->action, DrawingAction::elementAddedOrRemoved);
    EXPECT_EQ(result->model.document.brushSize, 42);
    EXPECT_FALSE(result->model.hasScratch());
    EXPECT_FALSE(result->model.toolState);
}

TEST(DrawingStore, ToolStatesCompareByPathTransformAndColour)
{
    platform::geometry::Path unitSquare;
    unitSquare.addRect(QRectF(0, 0, 1, 1));
    const ShapeToolState square { unitSquare, QTransform::fromScale(10, 10), model::Color::solid(Qt::red) };
    auto moved = square;
    moved.unitToCanvasTransform.translate(1, 0);
    auto clearA = square;
    clearA.color = model::Color::clear();
    auto clearB = clearA;
    auto otherPath = square;
    otherPath.unitShape.addEllipse(QRectF(0, 0, 1, 1));

    using Tool = std::optional<DrawingToolState>;
    const struct {
        Tool a, b;
        bool equal;
    } cases[] = {
        { std::nullopt, std::nullopt, true },
        { std::nullopt, square, false },
        { square, square, true },
        { square, moved, false },
        { clearA, clearB, true },
        { square, clearA, false },
        { square, otherPath, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(DrawingStore, ActionsAreEqualByCaseAndOnlyUndoIsUndo)
{
    for (int i = 0; i < DrawingAction::caseCount; ++i) {
        const DrawingAction action(static_cast<DrawingAction::Case>(i));
        EXPECT_EQ(action.isUndo(), i == 1);
        EXPECT_EQ(action, DrawingAction(static_cast<DrawingAction::Case>(i)));
        EXPECT_EQ(std::hash<DrawingAction>()(action), std::hash<DrawingAction>()(action.value()));
        EXPECT_NE(action, DrawingAction(static_cast<DrawingAction::Case>((i + 1) % DrawingAction::caseCount)));
    }
    EXPECT_EQ(DrawingAction::caseCount, 20);
    EXPECT_EQ(static_cast<int>(DrawingAction::viewCenterScale), 19);
}

} // namespace
