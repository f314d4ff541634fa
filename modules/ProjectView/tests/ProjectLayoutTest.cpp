#include <ProjectView/ProjectLayout.hpp>

#include <gtest/gtest.h>

namespace project_view {
namespace {

TEST(ProjectLayoutTest, ConstantsFollowTheSizeClassAndTheExpandedState)
{
    struct Case {
        bool compact;
        bool expanded;
        ProjectLayoutConstants constants;
    };
    for (const auto& [compact, expanded, constants] : {
             Case { true, false, { 60, 16, -30, 0, -60, true } },
             Case { true, true, { 50, 0, -25, 48, -50, false } },
             Case { false, false, { 80, 48, -100, 20, -200, false } },
             Case { false, true, { 60, 0, -30, 0, -60, false } },
         }) {
        SCOPED_TRACE(testing::Message() << compact << expanded);
        EXPECT_EQ(projectLayoutConstants(compact, expanded), constants);
    }
}

TEST(ProjectLayoutTest, ExpansionRequestsRunTheirStepsInOrder)
{
    using enum ExpansionStep;
    struct Case {
        std::optional<bool> current;
        bool wanted;
        bool hasToolbar;
        bool isFullscreen;
        ExpansionPlan plan;
    };
    for (const auto& [current, wanted, hasToolbar, isFullscreen, plan] : {
             // Playback starting: expand, then the play toolbar.
             Case { false, true, true, false, { { expand, swapToolbar }, std::nullopt } },
             // Playback ending: the project toolbar back, then collapse...
             Case { true, false, true, false, { { swapToolbar, collapse }, std::nullopt } },
             // ...unless the user had chosen full screen.
             Case { true, false, true, true, { { swapToolbar }, std::nullopt } },
             // Without a toolbar the request is the user's choice.
             Case { false, true, false, false, { { expand }, true } },
             Case { true, false, false, true, { { collapse }, false } },
             // Already there: flip the toolbar only, or nothing.
             Case { true, true, true, false, { { swapToolbar }, std::nullopt } },
             Case { false, false, false, false, {} },
             // Before the view loads the wanted state counts as the current one.
             Case { std::nullopt, true, false, false, {} },
             Case { std::nullopt, false, true, true, { { swapToolbar }, std::nullopt } },
         }) {
        SCOPED_TRACE(testing::Message() << current.value_or(-1) << wanted << hasToolbar << isFullscreen);
        EXPECT_EQ(planExpansion(current, wanted, hasToolbar, isFullscreen), plan);
    }
}

} // namespace
} // namespace project_view
