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

TEST(ProjectLayoutTest, TheCanvasKeepsItsRatioWithinItsMarginsAndTheToolbarFollowsIt)
{
    struct Case {
        const char* name;
        QSizeF container;
        QSizeF canvas;
        bool compact;
        bool expanded;
        QRectF canvasFrame;
        QRectF toolbar;
        QRectF secondary;
    };
    for (const auto& c : {
             // Regular, collapsed: 20 either side, centred 100 above the middle.
             Case { "regular", { 400, 800 }, { 1024, 576 }, false, false, { 20, 198.75, 360, 202.5 },
                 { 0, 401.25, 400, 80 }, { 0, 481.25, 400, 100 } },
             // A tall canvas meets the required margins (48 above, 200 below) and narrows.
             Case { "regular tall", { 400, 800 }, { 576, 1024 }, false, false, { 44.75, 48, 310.5, 552 },
                 { 0, 600, 400, 80 }, { 0, 680, 400, 100 } },
             // Compact, collapsed: the canvas in the left half, the title area centred in the right half.
             Case { "compact", { 800, 400 }, { 1024, 576 }, true, false, { 0, 57.5, 400, 225 },
                 { 0, 282.5, 400, 60 }, { 400, 150, 400, 100 } },
             // Regular, expanded: full width, 60 below for the toolbar.
             Case { "expanded", { 400, 800 }, { 1024, 576 }, false, true, { 0, 257.5, 400, 225 },
                 { 0, 482.5, 400, 60 }, { 0, 542.5, 400, 100 } },
         }) {
        SCOPED_TRACE(c.name);
        const auto frames
            = projectContainerFrames(c.container, c.canvas, projectLayoutConstants(c.compact, c.expanded), c.compact);
        EXPECT_EQ(frames.canvas, c.canvasFrame);
        EXPECT_EQ(frames.toolbar, c.toolbar);
        EXPECT_EQ(frames.secondary, c.secondary);
        EXPECT_EQ(frames.fullscreenButton, QRectF(c.container.width() - 44, 4, 40, 40));
        EXPECT_EQ(frames.playButton.size(), QSizeF(72, 72));
        EXPECT_DOUBLE_EQ(frames.playButton.center().y(), frames.canvas.height() / 2 - 34);
        EXPECT_EQ(frames.scrubber, QRectF(0, frames.canvas.height() - 68, frames.canvas.width(), 60));
        EXPECT_EQ(frames.editButton, QRectF(frames.secondary.width() / 2 - 40, 56, 80, 38));
    }
}

} // namespace
} // namespace project_view
