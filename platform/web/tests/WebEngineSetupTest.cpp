#include <platform/web/WebEngineSetup.hpp>

#include <gtest/gtest.h>

namespace platform::web {
namespace {

TEST(WebEngineSetupTest, OnlyTheRootUserRunsTheWebEngineWithoutItsSandbox)
{
    EXPECT_TRUE(runsWithoutSandbox(0));
    for (const unsigned user : { 1U, 1000U, 65534U }) {
        EXPECT_FALSE(runsWithoutSandbox(user)) << user;
    }
}

} // namespace
} // namespace platform::web
