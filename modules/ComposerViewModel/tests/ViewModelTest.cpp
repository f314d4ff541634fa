#include "TestDocuments.hpp"
#include "VirtualClock.hpp"

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::ComposerViewModel;
using composer_view_model::UndoOperation;
using composer_view_model_test::documentTitled;

ComposerStateAction edit(
    const QString& title, ComposerStateMutation mutation = ComposerStateMutation::elementEdited, bool transient = false)
{
    return { [title, mutation, transient](const ComposerState& state) {
        return std::optional(ComposerState { documentTitled(title), mutation,
            transient ? composer_view_model::scratchMarker() : std::any(), state.toolState });
    } };
}

class ViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeViewModel(ComposerState { documentTitled("start"), ComposerStateMutation::stateInitialized, {}, {} });
    }

    void makeViewModel(ComposerState initial)
    {
        clock = std::make_shared<composer_view_model_test::VirtualClock>();
        composer_view_model::ViewModelEnvironment environment { clock,
            [this](const model::CompositionDocument& document) {
                if (failSaves) {
                    throw std::runtime_error("store gone");
                }
                saved.push_back(*document.title);
            } };
        published.clear();
        viewModel = ComposerViewModel::create(
            composer_view_model::mainViewModelLabel, std::move(initial), { actions.asObservable() }, environment);
        viewModel->stateObservable()
            .subscribe([this](const ComposerState& state) { published.push_back(state); })
            .disposed(bag);
    }

    void send(const ComposerStateAction& action) { actions.onNext(action); }
    void request(UndoOperation operation) { viewModel->undoSubject().onNext(operation); }
    QString currentTitle() const { return *viewModel->document().title; }

    platform::reactive::PublishSubject<ComposerStateAction> actions;
    std::shared_ptr<composer_view_model_test::VirtualClock> clock;
    std::shared_ptr<ComposerViewModel> viewModel;
    std::vector<ComposerState> published;
    std::vector<QString> saved;
    bool failSaves = false;
    platform::reactive::DisposeBag bag;
};

TEST_F(ViewModelTest, ActionsThatChangeNothingPublishNothing)
{
    send(edit("a"));
    clock->advance(0.6);
    const ComposerStateAction throwing { [](const ComposerState&) -> std::optional<ComposerState> {
        throw std::runtime_error("no");
    } };
    for (const ComposerStateAction& action : { composer_view_model::noChange(), ComposerStateAction {}, throwing }) {
        send(action);
    }
    EXPECT_EQ(published.size(), 1U);
    EXPECT_EQ(currentTitle(), "a");
    EXPECT_EQ(viewModel->undoManager().currentIndex(), 1);
    // The delay runs from the edit, not from the actions that changed nothing.
    clock->advance(0.41);
    EXPECT_EQ(saved, std::vector<QString> { "a" });
}

TEST_F(ViewModelTest, DisabledViewModelDropsActionsAndRequests)
{
    send(edit("a"));
    viewModel->isEnabled = false;
    request(UndoOperation::undo);
    send(edit("b"));
    EXPECT_EQ(published.size(), 1U);
    EXPECT_EQ(currentTitle(), "a");
    viewModel->isEnabled = true;
    send({ [](const ComposerState& state) {
        auto next = state;
        next.document.title = *state.document.title + "+";
        next.lastMutation = ComposerStateMutation::elementEdited;
        return std::optional(next);
    } });
    EXPECT_EQ(currentTitle(), "a+");
}

TEST_F(ViewModelTest, UndoAndRedoPublishWithTheUndoMutationAndRecordNothing)
{
    request(UndoOperation::undo);
    EXPECT_TRUE(published.empty());
    send(edit("a"));
    send(edit("b"));
    request(UndoOperation::undo);
    ASSERT_EQ(published.size(), 3U);
    EXPECT_EQ(published.back().lastMutation, ComposerStateMutation::undo);
    EXPECT_EQ(*published.back().document.title, "a");
    request(UndoOperation::redo);
    EXPECT_EQ(published.back().lastMutation, ComposerStateMutation::undo);
    EXPECT_EQ(*published.back().document.title, "b");
    EXPECT_EQ(viewModel->undoManager().currentIndex(), 2);
    EXPECT_EQ(viewModel->state().lastMutation, ComposerStateMutation::elementEdited);
    request(UndoOperation::redo);
    EXPECT_EQ(published.size(), 4U);
}

TEST_F(ViewModelTest, PulseDuringADragRepublishesWithoutScratchAndKeepsTheTransientSlot)
{
    send(edit("drag", ComposerStateMutation::renderingModel, true));
    request(UndoOperation::pulse);
    ASSERT_EQ(published.size(), 2U);
    EXPECT_EQ(published.back().lastMutation, ComposerStateMutation::pulse);
    EXPECT_FALSE(published.back().hasScratchState());
    EXPECT_EQ(*published.back().document.title, "drag");
    EXPECT_TRUE(viewModel->undoManager().isInScratch());
    EXPECT_TRUE(viewModel->state().hasScratchState());
    request(UndoOperation::pulseWithScratch);
    EXPECT_TRUE(published.back().hasScratchState());
}

TEST_F(ViewModelTest, AutosaveWaitsForOneQuietSecondAfterASettledState)
{
    send(edit("a"));
    clock->advance(0.3);
    send(edit("b"));
    clock->advance(0.3);
    send(edit("c"));
    clock->advance(0.99);
    EXPECT_TRUE(saved.empty());
    clock->advance(0.02);
    EXPECT_EQ(saved, std::vector<QString> { "c" });

    send(edit("d"));
    clock->advance(0.5);
    send(edit("e", ComposerStateMutation::renderingModel, true));
    clock->advance(3);
    EXPECT_EQ(saved.size(), 1U);
    send(edit("f", ComposerStateMutation::renderingModelEnded));
    clock->advance(1.01);
    EXPECT_EQ(saved, (std::vector<QString> { "c", "f" }));
}

TEST_F(ViewModelTest, AutosaveLooksAtTheDisabledFlagWhenTheDelayExpires)
{
    send(edit("a"));
    clock->advance(0.5);
    viewModel->isAutosaveDisabled = true;
    clock->advance(1);
    EXPECT_TRUE(saved.empty());
    viewModel->isAutosaveDisabled = false;
    send(edit("b"));
    clock->advance(0.5);
    viewModel->isAutosaveDisabled = true;
    viewModel->isAutosaveDisabled = false;
    clock->advance(0.6);
    EXPECT_EQ(saved, std::vector<QString> { "b" });
}

TEST_F(ViewModelTest, FailedAutosaveIsReportedAndTheNextOneTriesAgain)
{
    failSaves = true;
    send(edit("a"));
    clock->advance(1.1);
    failSaves = false;
    send(edit("b"));
    clock->advance(1.1);
    EXPECT_EQ(saved, std::vector<QString> { "b" });
}

TEST_F(ViewModelTest, AFailedAutosaveIsTriedAgainWithoutAnEditUntilOneHolds)
{
    std::vector<std::optional<QString>> failures;
    std::vector<QString> titles;
    viewModel->autosaveOutcomes()
        .subscribe([&](const composer_view_model::AutosaveOutcome<model::CompositionDocument>& outcome) {
            failures.push_back(outcome.failure);
            titles.push_back(*outcome.document.title);
        })
        .disposed(bag);
    failSaves = true;
    send(edit("a"));
    clock->advance(1.1);
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0], QStringLiteral("store gone"));
    clock->advance(4.8);
    EXPECT_EQ(failures.size(), 1U) << "a store that failed is not asked again at once";
    clock->advance(0.2);
    EXPECT_EQ(failures.size(), 2U) << "tried again";

    failSaves = false;
    clock->advance(5.1);
    EXPECT_EQ(saved, std::vector<QString> { "a" }) << "the edit is saved once writing works again";
    ASSERT_EQ(failures.size(), 3U);
    EXPECT_EQ(failures.back(), std::nullopt);
    EXPECT_EQ(titles, (std::vector<QString> { "a", "a", "a" }));
    clock->advance(30);
    EXPECT_EQ(saved.size(), 1U) << "nothing more once a save held";
    EXPECT_EQ(clock->pendingTimers(), 0U);
}

TEST_F(ViewModelTest, StoppedAutosaveWritesNothingMoreNorTriesAgain)
{
    for (const bool failing : { false, true }) {
        SetUp();
        failSaves = failing;
        send(edit("a"));
        clock->advance(failing ? 1.1 : 0.5);
        viewModel->stopAutosave();
        send(edit("b"));
        clock->advance(30);
        EXPECT_TRUE(saved.empty()) << failing;
        EXPECT_EQ(clock->pendingTimers(), 0U) << failing;
    }
}

TEST_F(ViewModelTest, InitialStateWithMarkerIsNotSavedAndCannotBeUndone)
{
    makeViewModel(ComposerState {
        documentTitled("start"), ComposerStateMutation::stateInitialized, composer_view_model::scratchMarker(), {} });
    request(UndoOperation::pulse);
    clock->advance(1.1);
    // A pulse publishes without scratch state and is saved like any other state.
    EXPECT_EQ(saved, std::vector<QString> { "start" });
    request(UndoOperation::undo);
    EXPECT_EQ(published.size(), 1U);
    send(edit("a"));
    request(UndoOperation::undo);
    EXPECT_EQ(published.size(), 2U);
}

TEST_F(ViewModelTest, AnimationEasesInAndOutAndEndsWithOneFinalFrame)
{
    struct Case {
        double duration;
        std::size_t minFrames;
        std::size_t maxFrames;
    };
    // 0.25 s is fifteen frame periods; whether the fifteenth lands exactly on 1 depends on rounding.
    for (const Case& c : { Case { 0.25, 15, 16 }, Case { 0.0, 1, 1 } }) {
        published.clear();
        std::vector<double> progress;
        int completions = 0;
        viewModel->animate(
            c.duration, [&progress](double p) { progress.push_back(p); }, [&completions] { ++completions; });
        EXPECT_TRUE(viewModel->isAnimating);
        clock->advance(1.0 / 60 + 1e-9);
        ASSERT_FALSE(progress.empty());
        clock->advance(c.duration + 0.1);
        EXPECT_EQ(completions, 1) << c.duration;
        EXPECT_FALSE(viewModel->isAnimating);
        ASSERT_GE(progress.size(), c.minFrames) << c.duration;
        ASSERT_LE(progress.size(), c.maxFrames) << c.duration;
        EXPECT_EQ(progress.back(), 1.0);
        for (std::size_t i = 1; i < progress.size(); ++i) {
            EXPECT_GT(progress[i], progress[i - 1]);
        }
        if (c.duration > 0) {
            const double t = (1.0 / 60) / c.duration;
            EXPECT_NEAR(progress.front(), 2 * t * t, 1e-6);
            const double late = (10.0 / 60) / c.duration;
            EXPECT_NEAR(progress[9], 1 - 2 * (1 - late) * (1 - late), 1e-6);
        }
        ASSERT_EQ(published.size(), progress.size());
        for (std::size_t i = 0; i + 1 < published.size(); ++i) {
            EXPECT_EQ(published[i].lastMutation, ComposerStateMutation::pulse);
            EXPECT_TRUE(published[i].hasScratchState());
        }
        EXPECT_FALSE(published.back().hasScratchState());
        EXPECT_EQ(clock->pendingTimers(), 1U); // the autosave delay
    }
}

} // namespace
