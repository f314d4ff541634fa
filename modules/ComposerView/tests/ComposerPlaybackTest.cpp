// The editor plays on a display link the test drives: the frames' ticks on the host clock, the chrome moving out
// and back, a second tap while the run is prepared, Space to stop, an empty project, a failing clean-up step, a run
// that cannot start, and what playing looks like in both appearances.
#include "EditorStage.hpp"

#include "ComposerFixtures.hpp"

#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>

#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/DisplayLink.hpp>
#include <Model/VideoLayerPlacement.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/StoredSources.hpp>

#include <platform/media/HostClock.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <AppearanceScreenshots.hpp>

#include <QAbstractButton>
#include <QScreen>
#include <QSignalSpy>

#include <cmath>

namespace {

using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;
using platform::async::Promise;

class FakeDisplayLink final : public metal_globals::DisplayLink {
public:
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int) override { }
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override { paused_ = true; }
    double targetTimestamp() const override { return target_; }
    // A frame whose runner timestamp is `hostSeconds` on the host clock.
    void fireAtHostTime(double hostSeconds)
    {
        if (paused_ || !callback_) {
            return;
        }
        const double linkToHost = display_link::rendererToHostOffset();
        target_ = hostSeconds - linkToHost + 1.0 / 60;
        const Callback callback = callback_;
        callback(*this);
    }

private:
    Callback callback_;
    double target_ = 0;
    bool paused_ = true;
};

struct PlaybackStage : EditorStage {
    std::vector<FakeDisplayLink*> links;

    explicit PlaybackStage(model::CompositionDocument document)
        : EditorStage(std::move(document))
    {
        editor->playbackServices.locateVideos = &composer_view_test::installedVideos;
        editor->playbackServices.makeAudioOutput = &platform::media::makeNullAudioOutput;
        editor->playbackServices.makeDisplayLink = [this] {
            auto link = std::make_unique<FakeDisplayLink>();
            links.push_back(link.get());
            return link;
        };
    }
    [[nodiscard]] bool isChromeOut() const { return editor->upperToolContainerView()->geometry().bottom() <= 0; }
    [[nodiscard]] bool isChromeIn() const { return editor->upperToolContainerView()->geometry().top() == 0; }
};

TEST(ComposerPlaybackTest, PlaysOnTheFrameClockAndSpaceStopsItAtThePlayhead)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    auto document = project.document;
    document.playheadTick = 30;
    PlaybackStage stage(document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;

    platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    editor.togglePlayback(); // while the run is prepared: ignored
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); }));
    EXPECT_EQ(stage.links.size(), 1U) << "one run";
    EXPECT_TRUE(editor.viewModel()->isAutosaveDisabled);
    ASSERT_TRUE(waitFor([&] { return stage.isChromeOut(); })) << "the chrome moves out";
    FakeDisplayLink& link = *stage.links.front();

    // Frames show the time since the sound started on the host clock, 60 ticks a second.
    const double first = platform::media::hostTimeNow();
    link.fireAtHostTime(first);
    ASSERT_TRUE(editor.playTick());
    const double firstTick = *editor.playTick();
    EXPECT_GE(firstTick, 24) << "no earlier than the lead before the playhead";
    link.fireAtHostTime(first + 0.5);
    ASSERT_TRUE(editor.playTick());
    EXPECT_NEAR(*editor.playTick(), firstTick + 30, 0.01);
    // A frame of the 0.1 s lead, before the sound: a tick just before the playhead is drawn.
    link.fireAtHostTime(first - (firstTick - 27) / 60);
    ASSERT_TRUE(editor.playTick());
    EXPECT_NEAR(*editor.playTick(), 27, 0.01);
    link.fireAtHostTime(first + 1.0);
    QApplication::processEvents();
    EXPECT_EQ(editor.lowerToolViewController().timeLabelView()->tick(), static_cast<int>(*editor.playTick()));

    platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); })) << "Space stops the run";
    ASSERT_TRUE(waitFor([&] { return stage.isChromeIn(); })) << "the chrome comes back";
    EXPECT_FALSE(editor.playTick());
    EXPECT_EQ(editor.viewModel()->document().playheadTick, 30) << "the playhead stays";
    EXPECT_FALSE(editor.viewModel()->isAutosaveDisabled);
}

// Space plays and stops whatever was clicked last, a row's add button too; Return presses a focused add button.
TEST(ComposerPlaybackTest, SpacePlaysAndStopsAfterARowsAddButtonWasClicked)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const composer_view_test::ScopedComposerUIStyle simpleStyle(model::ComposerUIStyle::simple);
    PlaybackStage stage(project.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    const std::vector<platform::ui::Button*> buttons = editor.stackedAddButtons();
    ASSERT_FALSE(buttons.empty());
    platform::ui::Button* addButton = buttons.back();
    ASSERT_TRUE(waitFor([&] { return addButton->isVisible(); }));
    addButton->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(platform::testing::keysOf(*addButton), addButton);

    platform::testing::keyClickActive(addButton, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); })) << "Space plays with the add button focused";
    platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); })) << "and Space stops the run";
    ASSERT_TRUE(waitFor([&] { return stage.isChromeIn(); }));

    const QSignalSpy pressed(addButton, &QAbstractButton::clicked);
    addButton->setFocus(Qt::TabFocusReason);
    platform::testing::keyClickActive(addButton, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1) << "Return presses the focused add button";
}

// The generated project with a three-page PDF, its playhead at tick 30, in the active window.
struct PdfPlaybackStage {
    static model::CompositionDocument atTick30(model::CompositionDocument document)
    {
        document.playheadTick = 30;
        return document;
    }
    [[nodiscard]] bool isReady()
    {
        return platform::testing::showActive(stage.window) && stage.reached(ComposerStateMutation::editorReady);
    }

    platform::testing::FocusLock focus;
    GeneratedProject project;
    PlaybackStage stage { atTick30(stored_project::withThreePagePdf(project.document)) };
};

TEST(ComposerPlaybackTest, ArrowKeysTurnThePdfPagesOnTheCanvasWhilePlayingAndLeaveTheProjectAlone)
{
    PdfPlaybackStage staged;
    ASSERT_TRUE(staged.isReady());
    auto& stage = staged.stage;
    auto& editor = *stage.editor;
    const auto pdf = composer_view_test::pdfWorkerOf(editor.viewModel()->document());
    ASSERT_NE(pdf, nullptr);
    const composer_view_test::PdfPageTurnsAsked advances(editor);

    editor.togglePlayback();
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); }));
    stage.links.front()->fireAtHostTime(platform::media::hostTimeNow());
    ASSERT_TRUE(editor.playTick());
    for (const auto& [key, page] : std::vector<std::pair<Qt::Key, std::int64_t>> {
             { Qt::Key_Right, 1 }, { Qt::Key_Right, 2 }, { Qt::Key_Right, 2 }, { Qt::Key_Left, 1 } }) {
        platform::testing::keyClickActive(editor.view(), key);
        EXPECT_EQ(pdf->pageIndex(), page);
    }
    EXPECT_TRUE(advances.turns.empty()) << "playing, the turns are not recorded in the project";
    platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); }));
}

TEST(ComposerPlaybackTest, APdfWithRecordedPageTurnsFollowsThemWhilePlayingWhateverTheArrowKeysSay)
{
    PdfPlaybackStage staged;
    ASSERT_TRUE(staged.isReady());
    auto& stage = staged.stage;
    auto& editor = *stage.editor;
    const composer_view_test::PdfPageTurnsAsked advances(editor);

    // Idle, the arrow key records a turn to the second page at the playhead.
    platform::testing::keyClickActive(editor.view(), Qt::Key_Right);
    ASSERT_TRUE(waitFor([&] {
        const auto pdf = composer_view_test::pdfWorkerOf(editor.viewModel()->document());
        return pdf != nullptr && pdf->hasPageTicks();
    }));
    const auto pdf = composer_view_test::pdfWorkerOf(editor.viewModel()->document());
    ASSERT_NE(pdf, nullptr);

    editor.togglePlayback();
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); }));
    stage.links.front()->fireAtHostTime(platform::media::hostTimeNow());
    ASSERT_TRUE(editor.playTick());
    const std::int64_t shown = std::trunc(*editor.playTick()) >= 30 ? 1 : 0;
    ASSERT_TRUE(waitFor([&] { return pdf->pageIndex() == shown; })) << "the page of the recorded turns at the tick";
    for (const auto& [key, name] : std::vector<std::pair<Qt::Key, const char*>> {
             { Qt::Key_Right, "Right" }, { Qt::Key_Left, "Left" }, { Qt::Key_Right, "Right" } }) {
        platform::testing::keyClickActive(editor.view(), key);
        EXPECT_EQ(pdf->pageIndex(), shown) << "the recorded turns keep the page, not the key " << name;
    }
    EXPECT_EQ(advances.turns, std::vector<bool> { true }) << "only the idle turn reached the project";
    platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); }));
}

TEST(ComposerPlaybackTest, PastTheEndTheFirstFrameEndsTheRun)
{
    GeneratedProject project;
    auto document = project.document;
    document.playheadTick = static_cast<std::int64_t>(document.composition.duration) + 60;
    PlaybackStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.togglePlayback();
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); }));
    stage.links.front()->fireAtHostTime(platform::media::hostTimeNow());
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); }));
    EXPECT_FALSE(editor.playTick()) << "nothing was drawn";
    EXPECT_TRUE(waitFor([&] { return stage.isChromeIn(); }));
}

TEST(ComposerPlaybackTest, AnEmptyProjectEndsAtTheFirstFrameAfterTheStartAndDrawsNothing)
{
    PlaybackStage stage(composer_view_test::emptyDocument());
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    ASSERT_EQ(editor.viewModel()->document().composition.duration, 0);
    editor.togglePlayback();
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); }));
    FakeDisplayLink& link = *stage.links.front();
    link.fireAtHostTime(platform::media::hostTimeNow() - 1);
    EXPECT_TRUE(editor.isPlaying()) << "a frame before the start waits";
    EXPECT_FALSE(editor.playTick());
    link.fireAtHostTime(platform::media::hostTimeNow() + 1);
    ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); })) << "the first frame past the start ends the run";
    EXPECT_FALSE(editor.playTick()) << "nothing was drawn";
    EXPECT_TRUE(waitFor([&] { return stage.isChromeIn() && !editor.viewModel()->isAutosaveDisabled; }));
}

TEST(ComposerPlaybackTest, AFailingCleanUpStepStillBringsTheEditorBack)
{
    GeneratedProject project;
    PlaybackStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.togglePlayback();
    ASSERT_TRUE(waitFor([&] { return editor.isPlaying() && stage.isChromeOut(); }));
    stage.links.front()->fireAtHostTime(platform::media::hostTimeNow());

    // The movie cannot be opened again once the run lets go of its reader.
    worker::installStoredSources({});
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.push_back(text); });
    editor.togglePlayback();
    const bool back = waitFor([&] { return !editor.isPlaying() && stage.isChromeIn(); });
    qInstallMessageHandler(previous);
    ASSERT_TRUE(back) << "the chrome comes back";
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Playback:"));
    })) << "the failed step is logged";
    EXPECT_FALSE(editor.playTick());
    EXPECT_FALSE(editor.viewModel()->isAutosaveDisabled);
    EXPECT_FALSE(editor.canvasViewManager().isClippedToCanvasFrame);
    EXPECT_FALSE(editor.memoryManager().isPlaying()) << "the steps after the failed one ran";

    worker::installStoredSources(stored_project::memorySources(project.media, project.document.composition));
    editor.togglePlayback();
    EXPECT_TRUE(waitFor([&] { return editor.isPlaying(); })) << "and plays again";
    editor.togglePlayback();
    EXPECT_TRUE(waitFor([&] { return !editor.isPlaying() && stage.isChromeIn(); }));
}

TEST(ComposerPlaybackTest, ARunThatCannotStartLeavesTheEditorAsItWas)
{
    GeneratedProject project;
    PlaybackStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.playbackServices.locateVideos = [](const model::Composition&) {
        return Promise<sequential_video_reader::VideoAssetLocator>::rejected(std::runtime_error("no movie"));
    };
    editor.togglePlayback();
    ASSERT_TRUE(waitFor([&] { return !editor.viewModel()->isAutosaveDisabled; }));
    EXPECT_FALSE(editor.isPlaying());
    EXPECT_TRUE(stage.links.empty());
    EXPECT_TRUE(stage.isChromeIn());
    editor.togglePlayback();
    EXPECT_TRUE(waitFor([&] { return !editor.viewModel()->isAutosaveDisabled; })) << "and a later tap tries again";
}

TEST(ComposerPlaybackTest, Screenshots)
{
    GeneratedProject project;
    auto document = project.document;
    document.playheadTick = 90;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        PlaybackStage stage(document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        editor.togglePlayback();
        ASSERT_TRUE(waitFor([&] { return editor.isPlaying() && stage.isChromeOut(); }));
        stage.links.front()->fireAtHostTime(platform::media::hostTimeNow());
        QApplication::processEvents();
        // From the screen: the canvas is drawn by the GPU beneath the panels.
        const bool light = appearance == platform::ui::Appearance::light;
        platform::testing::screenPixels(stage.window)
            .save(platform::testing::artifactPath(
                QStringLiteral("editor-playing-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
        editor.togglePlayback();
        ASSERT_TRUE(waitFor([&] { return !editor.isPlaying() && stage.isChromeIn(); }));
    }
}

} // namespace
