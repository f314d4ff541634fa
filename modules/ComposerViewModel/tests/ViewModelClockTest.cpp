#include <ComposerViewModel/ViewModelClock.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ViewModelClockTest, MainQueueTimersFireOnceOrRepeatUntilDisposed)
{
    const auto clock = composer_view_model::mainQueueClock();
    int once = 0;
    int repeated = 0;
    int cancelled = 0;
    const auto keep = clock->after(std::chrono::milliseconds(20), [&once] { ++once; });
    const auto every = clock->every(std::chrono::milliseconds(10), [&repeated] { ++repeated; });
    clock->after(std::chrono::milliseconds(20), [&cancelled] { ++cancelled; }).dispose();
    ASSERT_TRUE(
        platform::async::MainQueue::runUntil([&] { return once == 1 && repeated >= 3; }, std::chrono::seconds(20)));
    every.dispose();
    const int stopped = repeated;
    platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(60));
    EXPECT_EQ(repeated, stopped);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
}

// Left running on purpose: LeakSanitizer, at this program's exit, finds the timers and what their work holds
// (an animation's owner, say) unless the application frees them as it goes.
TEST(ViewModelClockTest, TimersStillRunningWhenTheProgramEndsGoWithTheApplication)
{
    const auto clock = composer_view_model::mainQueueClock();
    const auto ticks = std::make_shared<int>(0);
    clock->every(std::chrono::milliseconds(10), [ticks] { ++*ticks; });
    clock->after(std::chrono::hours(1), [ticks] { *ticks = -1; });
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return *ticks >= 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(ticks.use_count(), 3) << "each timer holds its work until it is disposed";
}

} // namespace

#include "TestDocuments.hpp"

#include <ComposerViewModel/ComposerViewModel.hpp>

namespace {

TEST(ViewModelClockTest, AutosaveOnTheMainQueueClock)
{
    using namespace composer_view_model;
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    std::vector<QString> saved;
    auto viewModel = ComposerViewModel::create(mainViewModelLabel,
        ComposerState {
            composer_view_model_test::documentTitled("a"), ComposerStateMutation::stateInitialized, {}, {} },
        { actions.asObservable() },
        ViewModelEnvironment {
            mainQueueClock(), [&saved](const model::CompositionDocument& d) { saved.push_back(*d.title); } });
    actions.onNext({ [](const ComposerState& state) {
        auto next = state;
        next.document.title = QStringLiteral("b");
        next.lastMutation = ComposerStateMutation::elementEdited;
        return std::optional(next);
    } });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return !saved.empty(); }, std::chrono::seconds(10)));
}

} // namespace
