#include <platform/async/Semaphore.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::async::Semaphore;

TEST(Semaphore, CountsUnits)
{
    Semaphore semaphore(2);
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.tryWait());
    semaphore.signal();
    EXPECT_TRUE(semaphore.tryWait());
}

TEST(Semaphore, RejectsANegativeCount)
{
    EXPECT_THROW(Semaphore(-1), std::invalid_argument);
}

TEST(Semaphore, WaitForTimesOutWithoutASignal)
{
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.waitFor(10ms));
    EXPECT_FALSE(semaphore.waitUntil(std::chrono::steady_clock::now()));
}

TEST(Semaphore, WaitersWakeForSignalsFromOtherThreads)
{
    Semaphore semaphore;
    std::thread signaller([&semaphore] {
        semaphore.signal();
        semaphore.signal();
    });
    EXPECT_TRUE(semaphore.waitFor(10s));
    semaphore.wait();
    signaller.join();
    EXPECT_FALSE(semaphore.tryWait());
}

} // namespace
