#include <ComposerViewModel/ComposerStateMutation.hpp>
#include <ComposerViewModel/UndoManager.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view_model::ComposerStateMutation;
using TestState = composer_view_model::State<int, ComposerStateMutation>;
using TestUndoManager = composer_view_model::UndoManager<int, ComposerStateMutation>;

TestState plain(int value, ComposerStateMutation mutation = ComposerStateMutation::elementEdited)
{
    return TestState { value, mutation, {}, {} };
}

TestState transient(int value)
{
    return TestState { value, ComposerStateMutation::renderingModel, composer_view_model::scratchMarker(), {} };
}

TEST(UndoManagerTest, FullRingDropsTheOldestState)
{
    TestUndoManager ring(100, plain(0));
    for (int i = 1; i <= 99; ++i) {
        ring.push(plain(i));
    }
    EXPECT_EQ(ring.currentIndex(), 99);
    EXPECT_EQ(ring.startIndex(), 0);
    ring.push(plain(100));
    EXPECT_EQ(ring.currentIndex(), 0);
    EXPECT_EQ(ring.startIndex(), 1);
    for (int i = 0; i < 99; ++i) {
        ASSERT_TRUE(ring.undo()) << i;
    }
    EXPECT_EQ(ring.currentIndex(), 1);
    EXPECT_EQ(ring.state().document, 1);
    EXPECT_FALSE(ring.undo());
}

TEST(UndoManagerTest, PushAfterUndoDropsTheRedoStates)
{
    TestUndoManager ring(100, plain(0));
    ring.push(plain(1));
    ring.push(plain(2));
    ASSERT_TRUE(ring.undo());
    ASSERT_TRUE(ring.undo());
    ASSERT_TRUE(ring.redo());
    EXPECT_EQ(ring.state().document, 1);
    ASSERT_TRUE(ring.undo());
    ring.push(plain(3));
    EXPECT_FALSE(ring.redo());
    ASSERT_TRUE(ring.undo());
    EXPECT_EQ(ring.state().document, 0);
}

TEST(UndoManagerTest, AnOperationTakesOneSlotOrNone)
{
    struct Case {
        const char* name;
        ComposerStateMutation finalMutation;
        int expectedAfterEnd;
        bool undoReachesBefore;
    };
    const Case cases[] = {
        { "committed", ComposerStateMutation::renderingModelEnded, 30, true },
        { "provisional", ComposerStateMutation::provisional, 1, false },
    };
    for (const Case& c : cases) {
        TestUndoManager ring(100, plain(0));
        ring.push(plain(1));
        ring.push(transient(10));
        ring.push(transient(20));
        EXPECT_FALSE(ring.undo()) << c.name;
        EXPECT_FALSE(ring.redo()) << c.name;
        EXPECT_FALSE(ring.canUndo()) << c.name;
        EXPECT_FALSE(ring.canRedo()) << c.name;
        EXPECT_EQ(ring.state().document, 20) << c.name;
        ring.push(plain(30, c.finalMutation));
        EXPECT_FALSE(ring.isInScratch()) << c.name;
        EXPECT_EQ(ring.state().document, c.expectedAfterEnd) << c.name;
        EXPECT_FALSE(ring.redo()) << c.name;
        ASSERT_TRUE(ring.undo()) << c.name;
        EXPECT_EQ(ring.state().document, c.undoReachesBefore ? 1 : 0) << c.name;
    }
}

TEST(UndoManagerTest, ProvisionalEndOnAFullRingKeepsTheDroppedStateDropped)
{
    TestUndoManager ring(3, plain(0));
    ring.push(plain(1));
    ring.push(plain(2));
    ring.push(transient(10));
    EXPECT_EQ(ring.startIndex(), 1);
    ring.push(plain(0, ComposerStateMutation::provisional));
    EXPECT_EQ(ring.state().document, 2);
    EXPECT_EQ(ring.currentIndex(), ring.endIndex());
    ASSERT_TRUE(ring.undo());
    EXPECT_EQ(ring.state().document, 1);
    EXPECT_FALSE(ring.undo());
}

TEST(UndoManagerTest, ProvisionalStateOutsideAnOperationIsRecorded)
{
    TestUndoManager ring(100, plain(0));
    ring.push(plain(1, ComposerStateMutation::provisional));
    EXPECT_EQ(ring.currentIndex(), 1);
    ASSERT_TRUE(ring.undo());
    EXPECT_EQ(ring.state().document, 0);
}

TEST(UndoManagerTest, InitialTransientStateIsOverwrittenByTheFirstPush)
{
    TestUndoManager ring(100, transient(0));
    EXPECT_FALSE(ring.undo());
    ring.push(plain(1));
    EXPECT_EQ(ring.currentIndex(), 0);
    EXPECT_FALSE(ring.canUndo());
    EXPECT_EQ(ring.state().document, 1);
}

TEST(UndoManagerTest, ProvisionalEndOfTheOnlySlotRestoresTheStartState)
{
    // The ring's only slot held the initial (transient) state; an operation overwrote it and was discarded.
    TestUndoManager ring(100, transient(0));
    ring.push(transient(10));
    ring.push(transient(20));
    ring.push(plain(99, ComposerStateMutation::provisional));
    EXPECT_EQ(ring.currentIndex(), 0);
    EXPECT_EQ(ring.startIndex(), 0);
    EXPECT_EQ(ring.state().document, 0);
    EXPECT_TRUE(ring.isInScratch());
    ring.push(plain(1));
    EXPECT_EQ(ring.state().document, 1);
    EXPECT_FALSE(ring.undo());
}

TEST(UndoManagerTest, ClearHistoryKeepsOnlyTheCurrentState)
{
    TestUndoManager ring(100, plain(0));
    ring.push(plain(1));
    ring.push(plain(2));
    ring.push(plain(3));
    ASSERT_TRUE(ring.undo());
    ring.clearHistory();
    EXPECT_FALSE(ring.undo());
    EXPECT_FALSE(ring.redo());
    EXPECT_EQ(ring.state().document, 2);
}

} // namespace
