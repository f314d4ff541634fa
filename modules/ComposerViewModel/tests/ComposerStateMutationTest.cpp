#include <ComposerViewModel/ComposerStateMutation.hpp>
#include <ComposerViewModel/UndoOperation.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view_model::ComposerStateMutation;
using composer_view_model::UndoOperation;

TEST(ComposerStateMutationTest, RawValuesCoverTheCasesAndNothingElse)
{
    EXPECT_EQ(composer_view_model::composerStateMutationFromRawValue(0), ComposerStateMutation::stateInitialized);
    EXPECT_EQ(composer_view_model::composerStateMutationFromRawValue(23), ComposerStateMutation::viewCenterScale);
    EXPECT_EQ(composer_view_model::composerStateMutationFromRawValue(24), std::nullopt);
    EXPECT_EQ(composer_view_model::composerStateMutationFromRawValue(-1), std::nullopt);
    EXPECT_EQ(composer_view_model::undoOperationFromRawValue(0), UndoOperation::undo);
    EXPECT_EQ(composer_view_model::undoOperationFromRawValue(3), UndoOperation::pulseWithScratch);
    EXPECT_EQ(composer_view_model::undoOperationFromRawValue(4), std::nullopt);
}

TEST(ComposerStateMutationTest, DescriptionsAreThePrefixedCaseNames)
{
    EXPECT_EQ(description(ComposerStateMutation::viewCenterScale), "CM_viewCenterScaleModified");
    EXPECT_EQ(description(ComposerStateMutation::composedElementIsPersonSegmentationEnabled),
        "CM_composedElementIsPersonSegmentationEnabled");
    EXPECT_EQ(description(ComposerStateMutation::stateInitialized), "CM_stateInitialized");
    EXPECT_EQ(description(ComposerStateMutation::timelineScrollingEnded), "CM_timelineScrollingEnded");
}

TEST(ComposerStateMutationTest, OnlyTheirOwnCasesAnswerTheKindQuestions)
{
    for (std::int64_t raw = 0; raw <= 23; ++raw) {
        const auto mutation = *composer_view_model::composerStateMutationFromRawValue(raw);
        EXPECT_EQ(composer_view_model::isPulse(mutation), mutation == ComposerStateMutation::pulse) << raw;
        EXPECT_EQ(composer_view_model::isUndo(mutation), mutation == ComposerStateMutation::undo) << raw;
        EXPECT_EQ(composer_view_model::isProvisional(mutation), mutation == ComposerStateMutation::provisional) << raw;
        EXPECT_EQ(composer_view_model::isViewCenterScale(mutation), mutation == ComposerStateMutation::viewCenterScale)
            << raw;
    }
}

} // namespace
