// Playing a project on its screen: Space, the pause button, the frames of a display link the test drives, and the
// frame at the playhead afterwards.
#include "ProjectStage.hpp"

#include <ProjectView/ProjectToolbarViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include <MetalGlobals/DisplayLink.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>

#include <QTest>

#include <gtest/gtest.h>

namespace project_view {
namespace {

// Display-link frames the test fires, at host-clock times it chooses.
class FakeDisplayLink final : public metal_globals::DisplayLink {
public:
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int) override { }
    void setPaused(bool paused) override { paused_ = paused; }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void invalidate() override { paused_ = true; }
    [[nodiscard]] double targetTimestamp() const override { return target_; }

    // A frame whose timestamp lies `seconds` from now; nothing while paused.
    void fire(double seconds)
    {
        if (!paused_ && callback_) {
            target_ = metal_globals::currentMediaTime() + seconds + 1.0 / 60;
            const Callback callback = callback_;
            callback(*this);
        }
    }

private:
    Callback callback_;
    bool paused_ = true;
    double target_ = 0;
};

bool isShowingProjectToolbar(const ProjectViewController& project)
{
    return project.toolbarViewController().get() == &project.projectToolbarViewController()
        && platform::ui::Animator::runningCount() == 0;
}

TEST(ProjectPlaybackTest, SpacePlaysToTheEndAndTheScreenReturnsToThePlayhead)
{
    const platform::testing::FocusLock focus;
    struct Case {
        std::int64_t playhead;
        int firstShownTick;
        int frameTick;
    };
    for (const auto& [playhead, firstShownTick, frameTick] : {
             Case { 30, 30, 30 },
             // From the end playback starts at the beginning.
             Case { 180, 0, 90 },
         }) {
        SCOPED_TRACE(playhead);
        GeneratedProject generated(playhead);
        ProjectStage stage(generated.document);
        ASSERT_TRUE(platform::testing::showActive(stage.window));
        ASSERT_TRUE(stage.shows(frameTick));
        ProjectViewController& project = *stage.project;

        platform::testing::keyClickActive(&stage.window, Qt::Key_Space);
        ASSERT_NE(project.playToolbarViewController(), nullptr);
        EXPECT_EQ(project.playToolbarViewController()->timeLabelView()->tick(), firstShownTick);
        EXPECT_TRUE(MainQueue::runUntil(
            [&] { return project.toolbarViewController() == project.playToolbarViewController(); }, 30s));
        ASSERT_TRUE(MainQueue::runUntil([&] { return project.playTick().has_value(); }, 60s));
        EXPECT_GE(*project.playTick(), firstShownTick);
        EXPECT_FALSE(project.playButton()->isVisible());
        EXPECT_TRUE(project.isExpanded());

        // The end of the composition ends playback; the playhead has not moved.
        ASSERT_TRUE(MainQueue::runUntil(
            [&] { return !project.isPlaying() && isShowingProjectToolbar(project) && !project.isExpanded(); }, 60s));
        EXPECT_FALSE(project.playTick().has_value());
        EXPECT_EQ(project.compositionDocument().playheadTick, playhead);
        EXPECT_TRUE(project.playButton()->isVisible());
        EXPECT_TRUE(stage.shows(frameTick));
    }
}

TEST(ProjectPlaybackTest, FramesFollowTheSoundsStartAndAPauseReturnsToTheStartFrame)
{
    GeneratedProject generated(30);
    FakeDisplayLink* link = nullptr;
    ProjectViewServices services;
    services.makeDisplayLink = [&link] {
        auto made = std::make_unique<FakeDisplayLink>();
        link = made.get();
        return made;
    };
    ProjectStage stage(generated.document, services);
    ASSERT_TRUE(stage.shows(30));
    ProjectViewController& project = *stage.project;
    project.play();
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.isPlaying() && link != nullptr && !link->isPaused(); }, 60s));

    // Before the sound starts (0.1 s after set-up) nothing is shown.
    link->fire(0);
    EXPECT_FALSE(project.playTick().has_value());
    // A second later the frame is about 54 ticks past the start.
    link->fire(1);
    ASSERT_TRUE(project.playTick().has_value());
    EXPECT_NEAR(*project.playTick(), 84, 12);
    EXPECT_EQ(project.playToolbarViewController()->timeLabelView()->tick(), static_cast<int>(*project.playTick()));

    QTest::mouseClick(project.playToolbarViewController()->pauseButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return !project.isPlaying() && isShowingProjectToolbar(project); }, 60s));
    EXPECT_EQ(project.compositionDocument().playheadTick, 30);
    EXPECT_TRUE(stage.shows(30));
    // The arrows do nothing once playback is over.
    EXPECT_FALSE(project.playTick().has_value());
}

TEST(ProjectPlaybackTest, ArrowsTurnThePagesOfAPdfOnlyWhilePlayingAndThePagesComeBackAfterwards)
{
    const platform::testing::FocusLock focus;
    GeneratedProject generated(30);
    FakeDisplayLink* link = nullptr;
    ProjectViewServices services;
    services.makeDisplayLink = [&link] {
        auto made = std::make_unique<FakeDisplayLink>();
        link = made.get();
        return made;
    };
    ProjectStage stage(stored_project::withThreePagePdf(generated.document), services);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.shows(30));
    ProjectViewController& project = *stage.project;
    const auto pdf = pdfWorker(project);
    ASSERT_NE(pdf, nullptr);

    // Idle: the keys do nothing.
    platform::testing::keyClickActive(&stage.window, Qt::Key_Right);
    EXPECT_EQ(pdf->pageIndex(), 0);

    project.play();
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.isPlaying() && link != nullptr && !link->isPaused(); }, 60s));
    link->fire(1);
    ASSERT_TRUE(project.playTick().has_value());
    struct Case {
        Qt::Key key;
        std::int64_t page;
    };
    for (const auto& [key, page] : {
             Case { Qt::Key_Right, 1 },
             Case { Qt::Key_Right, 2 },
             // The last page stays.
             Case { Qt::Key_Right, 2 },
             Case { Qt::Key_Left, 1 },
             Case { Qt::Key_Left, 0 },
             // So does the first.
             Case { Qt::Key_Left, 0 },
             Case { Qt::Key_Right, 1 },
         }) {
        platform::testing::keyClickActive(&stage.window, key);
        EXPECT_EQ(pdf->pageIndex(), page);
    }
    // The next frame shows the page turned to.
    link->fire(1.1);
    EXPECT_TRUE(MainQueue::runUntil(
        [&] {
            const QColor shown = stage.canvasPixel(stored_project::probes()[1].pixel);
            return shown.red() > 200 && shown.blue() < 60;
        },
        10s));

    project.pause();
    ASSERT_TRUE(MainQueue::runUntil([&] { return !project.isPlaying() && isShowingProjectToolbar(project); }, 60s));
    EXPECT_EQ(pdf->pageIndex(), 0);
    EXPECT_TRUE(stage.shows(30));
}

TEST(ProjectPlaybackTest, PlaybackKeepsALayoutTheUserExpanded)
{
    GeneratedProject generated(150);
    ProjectStage stage(generated.document);
    ProjectViewController& project = *stage.project;
    ASSERT_TRUE(MainQueue::runUntil(
        [&] { return project.scrubberViewController().scrubberCollectionViewController()->duration() > 0; }, 30s));
    project.toggleFullscreen();
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.fullscreenButton()->isChecked(); }, 10s));
    project.play();
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.isPlaying(); }, 60s));
    ASSERT_TRUE(MainQueue::runUntil([&] { return !project.isPlaying() && isShowingProjectToolbar(project); }, 60s));
    EXPECT_TRUE(project.isExpanded());
    EXPECT_TRUE(project.isFullscreen());
    EXPECT_FALSE(project.titleTextField()->isVisible());
}

TEST(ProjectPlaybackTest, LeavingWhilePlayingStopsPlayback)
{
    GeneratedProject generated(0);
    ProjectStage stage(generated.document);
    ProjectViewController& project = *stage.project;
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.playButton()->isVisible(); }, 30s));
    project.play();
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.playTick().has_value(); }, 60s));
    stage.navigation->popViewController(false);
    EXPECT_TRUE(MainQueue::runUntil([&] { return !project.isPlaying(); }, 60s));
    EXPECT_LT(project.compositionDocument().playheadTick, 1);
}

TEST(ProjectPlaybackTest, Screenshots)
{
    GeneratedProject generated(30);
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        FakeDisplayLink* link = nullptr;
        ProjectViewServices services;
        services.makeDisplayLink = [&link] {
            auto made = std::make_unique<FakeDisplayLink>();
            link = made.get();
            return made;
        };
        ProjectStage stage(generated.document, services);
        ASSERT_TRUE(stage.shows(30));
        stage.project->play();
        ASSERT_TRUE(MainQueue::runUntil(
            [&] { return stage.project->isPlaying() && link != nullptr && platform::ui::Animator::runningCount() == 0; },
            60s));
        link->fire(1);
        QApplication::processEvents();
        stage.window.grab().save(platform::testing::artifactPath(QStringLiteral("ProjectView-playing-%1.png")
                                                                     .arg(appearance == platform::ui::Appearance::light
                                                                             ? "light"
                                                                             : "dark")));
        stage.project->pause();
        ASSERT_TRUE(MainQueue::runUntil([&] { return !stage.project->isPlaying(); }, 60s));
    }
}

} // namespace
} // namespace project_view
