#include <Common/ReactiveStore.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

using platform::reactive::Observable;
using platform::reactive::PublishSubject;

struct EditorModel {
    using UndoableModel = int;

    int value = 0;
    bool scratch = false;

    bool hasScratch() const { return scratch; }
    UndoableModel undoableModel() const { return value; }
    void setUndoableModel(UndoableModel undoable) { value = undoable; }
    bool operator==(const EditorModel&) const = default;
};

struct EditorAction {
    std::string name;
    bool undo = false;

    bool isUndo() const { return undo; }
    bool operator==(const EditorAction&) const = default;
};

static_assert(ReactiveModel<EditorModel>);
static_assert(UndoableAction<EditorAction>);
static_assert(!ReactiveModel<int>);
static_assert(!UndoableAction<std::string>);

using Store = ReactiveStore<EditorModel, EditorAction>;
using State = Store::State;

Store::Mutation setValue(int value, bool scratch = false)
{
    return [value, scratch](const EditorModel&) {
        return std::optional(State { EditorModel { value, scratch }, EditorAction { "set" } });
    };
}

Store::Mutation addValue(int delta)
{
    return [delta](const EditorModel& model) {
        return std::optional(State { EditorModel { model.value + delta, false }, EditorAction { "add" } });
    };
}

Store::Mutation nothing()
{
    return [](const EditorModel&) { return std::optional<State>(); };
}

// A store fed by one mutation subject, with a stack and a record of what it published.
struct StoreFixture {
    explicit StoreFixture(EditorModel initial = { 1, false }, EditorAction action = { "init" })
        : stack(Store::Stack::create(100))
        , store(std::make_unique<Store>("TEST STORE", initial, action, std::vector { mutations.asObservable() }, stack))
    {
        subscription = store->stateObservable().subscribe([this](const State& state) {
            published.push_back(state.model.value);
            actions.push_back(state.action.name);
        });
    }

    PublishSubject<Store::Mutation> mutations;
    std::shared_ptr<Store::Stack> stack;
    std::unique_ptr<Store> store;
    platform::reactive::Disposable subscription;
    std::vector<int> published;
    std::vector<std::string> actions;
};

TEST(ReactiveStore, PublishesTheInitialStateToLaterSubscribersAndRecordsIt)
{
    StoreFixture fixture;
    EXPECT_EQ(fixture.store->label(), "TEST STORE");
    EXPECT_EQ(fixture.store->model(), (EditorModel { 1, false }));
    EXPECT_EQ(fixture.store->action().name, "init");
    EXPECT_EQ(fixture.published, std::vector { 1 });
    EXPECT_EQ(fixture.actions, std::vector<std::string> { "init" });
    EXPECT_EQ(fixture.stack->cidx(), 0);

    fixture.mutations.onNext(addValue(4));
    std::vector<int> late;
    const auto subscription
        = fixture.store->stateObservable().subscribe([&](const State& state) { late.push_back(state.model.value); });
    EXPECT_EQ(late, std::vector { 5 });
}

TEST(ReactiveStore, AMutationThatReturnsNothingPublishesNothingAndKeepsTheModel)
{
    StoreFixture fixture;
    fixture.mutations.onNext(addValue(1));
    fixture.mutations.onNext(nothing());
    EXPECT_EQ(fixture.store->model().value, 2);
    fixture.mutations.onNext(addValue(10));
    EXPECT_EQ(fixture.published, (std::vector { 1, 2, 12 }));
    EXPECT_EQ(fixture.store->model().value, 12);
    EXPECT_EQ(fixture.store->action().name, "add");
}

TEST(ReactiveStore, AnUnchangedModelIsPublishedAndRecordedOnlyUnderThePushRule)
{
    StoreFixture fixture; // the initial value 1 is the oldest recorded state
    fixture.mutations.onNext(setValue(1));
    fixture.mutations.onNext(setValue(1));
    EXPECT_EQ(fixture.published, (std::vector { 1, 1, 1 }));
    EXPECT_EQ(fixture.stack->cidx(), 1);
}

TEST(ReactiveStore, ScratchAndUndoStatesArePublishedButNotRecorded)
{
    StoreFixture fixture;
    fixture.mutations.onNext(setValue(2, true));
    EXPECT_EQ(fixture.stack->cidx(), 0);
    fixture.mutations.onNext(setValue(3));
    EXPECT_EQ(fixture.stack->cidx(), 1);

    // An editor's undo: take the previous state back and apply it with the undo action.
    const auto previous = fixture.stack->undo();
    ASSERT_EQ(previous, 1);
    fixture.mutations.onNext([undoable = *previous](const EditorModel& model) {
        auto restored = model;
        restored.setUndoableModel(undoable);
        return std::optional(State { restored, EditorAction { "undo", true } });
    });
    EXPECT_EQ(fixture.published, (std::vector { 1, 2, 3, 1 }));
    EXPECT_EQ(fixture.store->model().value, 1);
    EXPECT_EQ(fixture.stack->cidx(), 0);
    EXPECT_EQ(fixture.stack->redo(), 3);
}

TEST(ReactiveStore, AnInitialStateWithScratchOrAnUndoActionIsNotRecorded)
{
    const StoreFixture scratch(EditorModel { 1, true });
    EXPECT_EQ(scratch.stack->cidx(), -1);
    const StoreFixture undo(EditorModel { 1, false }, EditorAction { "undo", true });
    EXPECT_EQ(undo.stack->cidx(), -1);
}

TEST(ReactiveStore, StreamsThatEmitAtOnceRunBeforeTheInitialState)
{
    std::vector<int> published;
    const auto stack = Store::Stack::create(10);
    const Store store("ORDER", EditorModel { 1, false }, EditorAction { "init" },
        { Observable<Store::Mutation>::just(addValue(10)), Observable<Store::Mutation>::just(addValue(100)) }, stack);
    const auto subscription
        = store.stateObservable().subscribe([&](const State& state) { published.push_back(state.model.value); });
    // Each stream's mutation applies to the running model; the initial state comes last and wins.
    EXPECT_EQ(store.model().value, 1);
    EXPECT_EQ(published, std::vector { 1 });
    EXPECT_EQ(stack->undo(), 111);
    EXPECT_EQ(stack->undo(), 11);
}

TEST(ReactiveStore, AStoreWithoutAnUndoStackRecordsNothingAndStillPublishes)
{
    const PublishSubject<Store::Mutation> mutations;
    const Store store("NO UNDO", EditorModel { 1, false }, EditorAction { "init" }, { mutations.asObservable() });
    mutations.onNext(addValue(1));
    EXPECT_EQ(store.model().value, 2);
}

TEST(ReactiveStore, AMutationEmittedFromInsideAnObserverAppliesAfterTheCurrentState)
{
    StoreFixture fixture;
    std::vector<int> second;
    const auto reacting = fixture.store->stateObservable().subscribe([&](const State& state) {
        if (state.model.value == 2) {
            fixture.mutations.onNext(addValue(1));
        }
    });
    const auto watching
        = fixture.store->stateObservable().subscribe([&](const State& state) { second.push_back(state.model.value); });
    fixture.mutations.onNext(addValue(1));
    EXPECT_EQ(fixture.published, (std::vector { 1, 2, 3 }));
    EXPECT_EQ(second, (std::vector { 1, 2, 3 }));
    EXPECT_EQ(fixture.store->model().value, 3);
}

TEST(ReactiveStore, ReleasingTheStoreEndsItsSubscriptionsButTheStackLivesOn)
{
    StoreFixture fixture;
    EXPECT_TRUE(fixture.mutations.hasObservers());
    const std::weak_ptr<Store::Stack> stack = fixture.stack;
    fixture.store.reset();
    EXPECT_FALSE(fixture.mutations.hasObservers());
    fixture.mutations.onNext(addValue(1));
    EXPECT_EQ(fixture.published, std::vector { 1 });
    fixture.stack.reset();
    EXPECT_TRUE(stack.expired());
}

} // namespace
} // namespace common
