#include "BandPool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

using platform::media::detail::BandPool;

// Every band of every round runs exactly once and has ended when run returns, on pools of one thread and of
// several, with more bands than threads, fewer, and none.
TEST(BandPoolTest, EveryBandRunsOnceAndHasEndedWhenRunReturns)
{
    for (const int threads : { 1, 4 }) {
        BandPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (const int bands : { 0, 1, 3, 17 }) {
            for (int round = 0; round < 50; ++round) {
                std::vector<std::atomic<int>> runs(static_cast<std::size_t>(bands));
                // Bands that take a while, so that a run returning before its bands end is seen.
                pool.run(bands, [&](int band) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    runs[static_cast<std::size_t>(band)].fetch_add(1);
                });
                int wrong = 0;
                for (const auto& count : runs) {
                    wrong += count.load() != 1 ? 1 : 0;
                }
                ASSERT_EQ(wrong, 0) << threads << " threads, " << bands << " bands, round " << round;
            }
        }
    }
}

TEST(BandPoolTest, OneThreadRunsEveryBandOnTheCaller)
{
    BandPool pool(1);
    std::set<std::thread::id> runners;
    pool.run(5, [&](int) { runners.insert(std::this_thread::get_id()); });
    EXPECT_EQ(runners, std::set { std::this_thread::get_id() });
}

} // namespace
