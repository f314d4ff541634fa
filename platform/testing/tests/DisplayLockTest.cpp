#include <platform/testing/DisplayLock.hpp>
#include <platform/testing/ProgramHome.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

namespace platform::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A lock of this test alone: flock's locks belong to an open file, so a second DisplayLock in this process waits
// on the first as another program would.
class DisplayLockWait : public ::testing::Test {
protected:
    ~DisplayLockWait() override { QFile::remove(DisplayLock::lockPath(name)); }

    const QString name = QStringLiteral("wait-check-%1-").arg(QCoreApplication::applicationPid());
};

TEST_F(DisplayLockWait, GivesUpAfterItsPatienceNamingTheLockAndTheAbandonedWaitLeavesItFree)
{
    std::optional<DisplayLock> holder(std::in_place, name);
    QElapsedTimer waited;
    waited.start();
    try {
        const DisplayLock second(name, 300ms);
        ADD_FAILURE() << "taken while another holds it";
    } catch (const std::runtime_error& failure) {
        EXPECT_THAT(failure.what(), HasSubstr(DisplayLock::lockPath(name).toStdString()));
        EXPECT_THAT(failure.what(), HasSubstr("waited 300 ms"));
    }
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_LT(waited.elapsed(), 60000);

    holder.reset();
    // The wait given up on takes the lock once it is free, and lets go of it at once.
    EXPECT_NO_THROW(const DisplayLock third(name, 20s));
}

TEST_F(DisplayLockWait, IsTakenAsSoonAsTheHolderLetsGo)
{
    std::optional<DisplayLock> holder(std::in_place, name);
    std::thread release([&holder] {
        std::this_thread::sleep_for(200ms);
        holder.reset();
    });
    QElapsedTimer waited;
    waited.start();
    EXPECT_NO_THROW(const DisplayLock second(name, 60s));
    EXPECT_GE(waited.elapsed(), 150);
    release.join();
}

TEST(DisplayLock, LivesInTheRunsSharedFolderAndNotInTheProgramsHome)
{
    ASSERT_FALSE(thisProgramsHome().isEmpty());
    EXPECT_FALSE(DisplayLock::lockPath(QStringLiteral("focus")).startsWith(thisProgramsHome()));
}

} // namespace
} // namespace platform::testing
