#include <platform/async/Once.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::async::Once;
using platform::async::OnceValue;

TEST(Once, RunsOnceAcrossThreads)
{
    Once once;
    std::atomic<int> runs { 0 };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] { once.call([&runs] { ++runs; }); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(runs, 1);
}

TEST(Once, AnActionThatThrowsIsTriedAgain)
{
    Once once;
    int attempts = 0;
    EXPECT_THROW(once.call([&attempts] {
        ++attempts;
        throw std::runtime_error("failed on purpose");
    }),
        std::runtime_error);
    once.call([&attempts] { ++attempts; });
    once.call([&attempts] { ++attempts; });
    EXPECT_EQ(attempts, 2);
}

TEST(OnceValue, MakesTheValueOnceAndKeepsIt)
{
    OnceValue<std::string> value;
    int made = 0;
    const std::string& first = value.get([&made] {
        ++made;
        return std::string("first");
    });
    const std::string& second = value.get([&made] {
        ++made;
        return std::string("second");
    });
    EXPECT_EQ(first, "first");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(made, 1);
}

} // namespace
