#include <ProjectView/CompositionLoadSession.hpp>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace project_view {
namespace {

using platform::async::Promise;
using platform::async::Resolver;

struct Canceled : std::runtime_error {
    Canceled()
        : std::runtime_error("load canceled")
    {
    }
};

// Loads that end when the test says, each rejecting at once when its canceler was cancelled by then.
class LoadSessionTest : public ::testing::Test {
protected:
    void start(const std::string& name)
    {
        session.start(
            [this](std::shared_ptr<common::Canceler> canceler) {
                auto [promise, resolver] = Promise<void>::pending();
                pending.push_back({ resolver, canceler });
                return promise;
            },
            [this, name] { events.push_back("applied " + name); },
            [this, name](std::exception_ptr) { events.push_back("failed " + name); });
    }
    // Ends a load as a loader does: cancelled at its next check, else with the given outcome.
    void end(std::size_t index, bool succeeds)
    {
        const auto& [resolver, canceler] = pending.at(index);
        if (canceler->canceled()) {
            resolver.reject(Canceled());
        } else if (succeeds) {
            resolver.fulfill();
        } else {
            resolver.reject(std::runtime_error("broken image"));
        }
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents();
        }
    }

    struct Pending {
        Resolver<void> resolver;
        std::shared_ptr<common::Canceler> canceler;
    };
    CompositionLoadSession session;
    std::vector<Pending> pending;
    std::vector<std::string> events;
};

TEST_F(LoadSessionTest, ALoadThatSucceedsAppliesAndClearsTheCanceler)
{
    start("first");
    EXPECT_TRUE(session.isLoading());
    end(0, true);
    EXPECT_EQ(events, (std::vector<std::string> { "applied first" }));
    EXPECT_FALSE(session.isLoading());
}

TEST_F(LoadSessionTest, ASecondLoadCancelsTheFirstAndOnlyTheSecondApplies)
{
    for (const auto& order : { std::vector<std::size_t> { 0, 1 }, std::vector<std::size_t> { 1, 0 } }) {
        SCOPED_TRACE(order.front());
        pending.clear();
        events.clear();
        start("first");
        start("second");
        EXPECT_TRUE(pending[0].canceler->canceled());
        EXPECT_EQ(session.currentCanceler(), pending[1].canceler);
        end(order[0], true);
        // The first one ending does not clear the second's canceler.
        EXPECT_EQ(session.isLoading(), order[0] == 0);
        end(order[1], true);
        EXPECT_EQ(events, (std::vector<std::string> { "applied second" }));
        EXPECT_FALSE(session.isLoading());
    }
}

TEST_F(LoadSessionTest, LeavingCancelsSilently)
{
    start("first");
    session.cancel();
    EXPECT_TRUE(pending[0].canceler->canceled());
    EXPECT_FALSE(session.isLoading());
    end(0, true);
    EXPECT_TRUE(events.empty());
}

TEST_F(LoadSessionTest, AFailedLoadIsReportedOnceAndClearsTheCanceler)
{
    start("first");
    end(0, false);
    EXPECT_EQ(events, (std::vector<std::string> { "failed first" }));
    EXPECT_FALSE(session.isLoading());
}

TEST_F(LoadSessionTest, ALoadEndingAfterItsSessionIsGoneDoesNothing)
{
    auto owned = std::make_unique<CompositionLoadSession>();
    std::vector<Pending> loads;
    owned->start(
        [&loads](std::shared_ptr<common::Canceler> canceler) {
            auto [promise, resolver] = Promise<void>::pending();
            loads.push_back({ resolver, canceler });
            return promise;
        },
        [this] { events.push_back("applied"); }, [this](std::exception_ptr) { events.push_back("failed"); });
    owned.reset();
    EXPECT_TRUE(loads[0].canceler->canceled());
    loads[0].resolver.fulfill();
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace project_view
