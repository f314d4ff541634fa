#include <Common/UndoStack.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace common {
namespace {

using platform::async::MainQueue;

enum class Op { push, undo, redo, clear };

struct Step {
    Op op;
    std::string pushed {}; // for push
    std::optional<std::string> returned {}; // for undo and redo
    std::int64_t sidx = 0;
    std::int64_t cidx = 0;
    std::int64_t eidx = 0;
};

struct Sequence {
    std::string name;
    std::int64_t capacity;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& stream, const Sequence& sequence)
{
    return stream << sequence.name;
}

Step push(std::string state, std::int64_t sidx, std::int64_t cidx, std::int64_t eidx)
{
    return { Op::push, std::move(state), std::nullopt, sidx, cidx, eidx };
}

Step undo(std::optional<std::string> returned, std::int64_t sidx, std::int64_t cidx, std::int64_t eidx)
{
    return { Op::undo, {}, std::move(returned), sidx, cidx, eidx };
}

Step redo(std::optional<std::string> returned, std::int64_t sidx, std::int64_t cidx, std::int64_t eidx)
{
    return { Op::redo, {}, std::move(returned), sidx, cidx, eidx };
}

Step clear(std::int64_t sidx, std::int64_t cidx, std::int64_t eidx)
{
    return { Op::clear, {}, std::nullopt, sidx, cidx, eidx };
}

const std::optional<std::string> none = std::nullopt;

class UndoStackSequence : public ::testing::TestWithParam<Sequence> { };

TEST_P(UndoStackSequence, StepsGiveTheExpectedStatesAndIndices)
{
    const auto stack = UndoStack<std::string>::create(GetParam().capacity);
    int number = 0;
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        switch (step.op) {
        case Op::push:
            stack->push(step.pushed);
            break;
        case Op::undo:
            EXPECT_EQ(stack->undo(), step.returned);
            break;
        case Op::redo:
            EXPECT_EQ(stack->redo(), step.returned);
            break;
        case Op::clear:
            stack->clearHistory();
            break;
        }
        EXPECT_EQ(stack->sidx(), step.sidx);
        EXPECT_EQ(stack->cidx(), step.cidx);
        EXPECT_EQ(stack->eidx(), step.eidx);
        // Invariants that keep every reachable index on a slot that still holds its state.
        EXPECT_LE(stack->sidx(), stack->cidx() + 1);
        EXPECT_LT(stack->cidx() - stack->sidx(), stack->capacity());
        EXPECT_LT(stack->eidx() - stack->sidx(), stack->capacity());
        EXPECT_EQ(stack->canUndo(), stack->sidx() < stack->cidx());
    }
}

const Sequence sequences[] = {
    { "fullRingDropsTheOldest", 3,
        { push("A", 0, 0, 0), push("B", 0, 1, 1), push("C", 0, 2, 2), push("D", 1, 3, 3), undo("C", 1, 2, 3),
            undo("B", 1, 1, 3), undo(none, 1, 1, 3), redo("C", 1, 2, 3), redo("D", 1, 3, 3), redo(none, 1, 3, 3) } },
    { "equalStateRecordedOnlyWhileCurrentIsOldest", 100,
        { push("A", 0, 0, 0), push("A", 0, 1, 1), push("A", 0, 1, 1), push("B", 0, 2, 2), push("B", 0, 2, 2) } },
    { "pushInsideHistoryDropsRedo", 100,
        { push("A", 0, 0, 0), push("B", 0, 1, 1), push("C", 0, 2, 2), undo("B", 0, 1, 2), undo("A", 0, 0, 2),
            push("D", 0, 1, 1), redo(none, 0, 1, 1), undo("A", 0, 0, 1) } },
    { "equalToCurrentInsideHistoryIsNotRecorded", 100,
        { push("A", 0, 0, 0), push("B", 0, 1, 1), push("C", 0, 2, 2), undo("B", 0, 1, 2), push("B", 0, 1, 2),
            redo("C", 0, 2, 2) } },
    { "capacityOneKeepsOnlyTheCurrent", 1,
        { push("A", 0, 0, 0), push("B", 1, 1, 1), undo(none, 1, 1, 1), redo(none, 1, 1, 1) } },
    { "emptyStackRefusesUndoAndRedo", 100,
        { undo(none, 0, -1, 0), redo(none, 0, -1, 0), push("A", 0, 0, 0), undo(none, 0, 0, 0) } },
    { "clearHistoryKeepsTheCurrentState", 100,
        { push("A", 0, 0, 0), push("B", 0, 1, 1), push("C", 0, 2, 2), undo("B", 0, 1, 2), clear(1, 1, 1),
            undo(none, 1, 1, 1), redo(none, 1, 1, 1), push("B", 1, 2, 2), push("C", 1, 3, 3), undo("B", 1, 2, 3) } },
    { "clearHistoryOfAnEmptyStackKeepsItUsable", 100,
        { clear(0, -1, 0), push("A", 0, 0, 0), push("B", 0, 1, 1), undo("A", 0, 0, 1), undo(none, 0, 0, 1) } },
    { "ringWrapsManyTimes", 2,
        { push("A", 0, 0, 0), push("B", 0, 1, 1), push("C", 1, 2, 2), push("D", 2, 3, 3), push("E", 3, 4, 4),
            undo("D", 3, 3, 4), undo(none, 3, 3, 4), redo("E", 3, 4, 4) } },
};

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoStackSequence, ::testing::ValuesIn(sequences), [](const auto& info) { return info.param.name; });

TEST(UndoStack, RejectsACapacityBelowOne)
{
    EXPECT_THROW(UndoStack<int>::create(0), std::invalid_argument);
    EXPECT_THROW(UndoStack<int>::create(-5), std::invalid_argument);
}

TEST(UndoStack, RelaysFollowPushAtOnceAndUndoRedoOnlyOnTheMainQueue)
{
    MainQueue::drain();
    const auto stack = UndoStack<int>::create(100);
    EXPECT_FALSE(stack->canUndoRelay().value());
    EXPECT_FALSE(stack->canRedoRelay().value());
    stack->push(1);
    stack->push(2);
    EXPECT_TRUE(stack->canUndoRelay().value());
    EXPECT_FALSE(stack->canRedoRelay().value());

    EXPECT_EQ(stack->undo(), 1);
    EXPECT_TRUE(stack->canUndoRelay().value());
    EXPECT_FALSE(stack->canRedoRelay().value());
    MainQueue::drain();
    EXPECT_FALSE(stack->canUndoRelay().value());
    EXPECT_TRUE(stack->canRedoRelay().value());

    EXPECT_EQ(stack->redo(), 2);
    EXPECT_TRUE(stack->canRedoRelay().value());
    MainQueue::drain();
    EXPECT_TRUE(stack->canUndoRelay().value());
    EXPECT_FALSE(stack->canRedoRelay().value());
}

TEST(UndoStack, RefusedUndoAndRedoScheduleNothing)
{
    MainQueue::drain();
    const auto stack = UndoStack<int>::create(10);
    std::vector<bool> published;
    const auto subscription = stack->canRedoRelay().subscribe([&](bool value) { published.push_back(value); });
    EXPECT_EQ(stack->undo(), std::nullopt);
    EXPECT_EQ(stack->redo(), std::nullopt);
    MainQueue::drain();
    EXPECT_EQ(published, std::vector<bool> { false });
}

TEST(UndoStack, ClearHistoryUpdatesTheRelaysAtOnce)
{
    MainQueue::drain();
    const auto stack = UndoStack<int>::create(10);
    stack->push(1);
    stack->push(2);
    stack->push(3);
    stack->undo();
    MainQueue::drain();
    ASSERT_TRUE(stack->canUndoRelay().value());
    ASSERT_TRUE(stack->canRedoRelay().value());
    stack->clearHistory();
    EXPECT_FALSE(stack->canUndo());
    EXPECT_FALSE(stack->canRedo());
    EXPECT_FALSE(stack->canUndoRelay().value());
    EXPECT_FALSE(stack->canRedoRelay().value());
}

TEST(UndoStack, ADeferredRelayUpdateOfAReleasedStackDoesNothing)
{
    MainQueue::drain();
    auto stack = UndoStack<int>::create(10);
    const auto relay = stack->canUndoRelay();
    stack->push(1);
    stack->push(2);
    stack->undo();
    const std::weak_ptr<UndoStack<int>> weak = stack;
    stack.reset();
    EXPECT_TRUE(weak.expired());
    MainQueue::drain();
    EXPECT_TRUE(relay.value());
}

} // namespace
} // namespace common
