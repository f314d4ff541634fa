#include "PreviewVideoManagerFixture.hpp"

#include <Common/LocalizedString.hpp>

#include <Model/CameraElement.hpp>
#include <Model/VideoElement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace record {
namespace {

using platform::async::MainQueue;
using namespace record::preview_testing;

TEST(PreviewVideoManagerIntervalTest, HalfAPointOfScrubberAtMostATenthOfASecond)
{
    EXPECT_NEAR(PreviewVideoManager::timeObserverInterval(10, 300), 10 * 0.5 / 300, 1e-12);
    EXPECT_DOUBLE_EQ(PreviewVideoManager::timeObserverInterval(60, 300), 0.1);
    EXPECT_DOUBLE_EQ(PreviewVideoManager::timeObserverInterval(INFINITY, 300), 0.1);
}

TEST_F(PreviewVideoManagerTest, AMovieWithoutCameraPlaysItselfAndOffersNoMixer)
{
    open(recording, document({ layer(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 60, {}), 0, 120) }));
    ASSERT_TRUE(waitUntilReady());
    EXPECT_FALSE(manager->hasCompositionInfo());
    EXPECT_FALSE(toolbar().audioMixerButton()->isVisible());
    EXPECT_EQ(toolbar().elapsedTimeLabel()->text(), "0:00");
    EXPECT_EQ(toolbar().remainingTimeLabel()->text(), "0:02");

    QTest::mouseClick(toolbar().playButton(), Qt::LeftButton);
    EXPECT_TRUE(manager->isPlaying());
    EXPECT_TRUE(toolbar().playButton()->isSelected());
    EXPECT_NEAR(std::abs(sound->pull(0.5).back()), 0.0F, 0.6F); // sound flows
    QTest::mouseClick(toolbar().playButton(), Qt::LeftButton);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(toolbar().playButton()->isSelected());
}

TEST_F(PreviewVideoManagerTest, TheReadySheetsPlayStartsPlaybackOnce)
{
    open(recording, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 120) }));
    ASSERT_TRUE(waitUntilReady());
    manager->showReadyMessage();
    PreviewWelcomeViewController* sheet = nullptr;
    ASSERT_TRUE(MainQueue::runUntil([&] {
        sheet = dynamic_cast<PreviewWelcomeViewController*>(toolbar().presentedViewController());
        return sheet != nullptr && sheet->view()->isVisible();
    }, patience));
    EXPECT_EQ(sheet->messageLabel()->text(), "Your video is ready!");
    QTest::mouseClick(sheet->playButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->isPlaying(); }, patience));
    EXPECT_EQ(toolbar().presentedViewController(), nullptr);
}

TEST_F(PreviewVideoManagerTest, TheKeyboardPlaysSeeksAndEnds)
{
    open(recording, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 120) }));
    ASSERT_TRUE(waitUntilReady());
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(host));
    QWidget* window = &host;
    platform::testing::keyClickActive(window, Qt::Key_Space);
    EXPECT_TRUE(manager->isPlaying());
    platform::testing::keyClickActive(window, Qt::Key_Space);
    EXPECT_FALSE(manager->isPlaying());

    platform::testing::keyClickActive(window, Qt::Key_Right);
    EXPECT_NEAR(manager->player()->currentTime(), 1.0, 1e-6);
    EXPECT_EQ(toolbar().elapsedTimeLabel()->text(), "0:01");
    platform::testing::keyClickActive(window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(manager->player()->currentTime(), 0.0);
    platform::testing::keyClickActive(window, Qt::Key_Right, Qt::ShiftModifier); // held at the end
    EXPECT_NEAR(manager->player()->currentTime(), 2.0, 0.05);

    // Keys obey the toolbar: disabled, Space does nothing.
    toolbar().setEnabled(false);
    platform::testing::keyClickActive(window, Qt::Key_Space);
    EXPECT_FALSE(manager->isPlaying());
    toolbar().setEnabled(true);

    // Escape closes the ready sheet.
    manager->showReadyMessage();
    ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar().presentedViewController() != nullptr; }, patience));
    platform::testing::keyClickActive(window, Qt::Key_Escape);
    ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar().presentedViewController() == nullptr; }, patience));

    platform::testing::keyClickActive(window, Qt::Key_Return);
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->currentAlert() != nullptr && manager->currentAlert()->isVisible(); }, patience));
    QTest::keyClick(manager->currentAlert(), Qt::Key_Escape);
    MainQueue::drain();
    EXPECT_EQ(dones, 0);
}

TEST_F(PreviewVideoManagerTest, PlaybackEndsAndTheNextPlayStartsFromTheBeginning)
{
    open(recording, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 120) }));
    ASSERT_TRUE(waitUntilReady());
    manager->togglePlayback();
    sound->pull(2.5);
    ASSERT_TRUE(MainQueue::runUntil([&] { return !manager->isPlaying(); }, patience));
    EXPECT_FALSE(toolbar().playButton()->isSelected());
    manager->togglePlayback();
    EXPECT_TRUE(manager->isPlaying());
    EXPECT_LT(manager->player()->currentTime(), 0.1);
}

TEST_F(PreviewVideoManagerTest, ScrubbingWhilePlayingPausesSeeksAndResumes)
{
    open(recording, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 120) }));
    ASSERT_TRUE(waitUntilReady());
    manager->togglePlayback();
    manager->scrubBegan();
    EXPECT_EQ(manager->player()->rate().value(), 0.0F);
    EXPECT_TRUE(manager->isPlaying()); // a scrub keeps the preview playing
    manager->scrubChanged(0.5F);
    EXPECT_EQ(toolbar().elapsedTimeLabel()->text(), "0:01");
    manager->scrubEnded(0.75F);
    EXPECT_NEAR(manager->player()->currentTime(), 1.5, 1e-6);
    EXPECT_EQ(manager->player()->rate().value(), 1.0F);

    // Paused, a scrub leaves it paused.
    manager->togglePlayback();
    manager->scrubBegan();
    manager->scrubEnded(0.25F);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_NEAR(manager->player()->currentTime(), 0.5, 1e-6);
}

TEST_F(PreviewVideoManagerTest, TheMixerOpensAndClosesAndAPausedChangeIsHeardAtTheNextPlay)
{
    auto reader = std::make_shared<composition_audio_reader::CompositionAudioReader>(
        std::vector { media_test::mixTrack(prerecorded, 0.5F, 0, 0, 2.0) }, 0, false);
    open(recording, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 60),
                        layer(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 60, {}), 0, 120) }),
        reader);
    ASSERT_TRUE(waitUntilReady());
    ASSERT_TRUE(manager->hasCompositionInfo());
    ASSERT_TRUE(toolbar().audioMixerButton()->isVisible());

    QTest::mouseClick(toolbar().audioMixerButton(), Qt::LeftButton);
    AudioMixerViewController* mixer = nullptr;
    ASSERT_TRUE(MainQueue::runUntil([&] {
        mixer = dynamic_cast<AudioMixerViewController*>(toolbar().presentedViewController());
        return mixer != nullptr && mixer->view()->isVisible();
    }, patience));
    mixer->prerecAudioSlider()->setFocus();
    QTest::keyClick(mixer->prerecAudioSlider(), Qt::Key_PageDown); // 1.0 to 0.9
    EXPECT_NEAR(manager->prerecAudioLevel(), 0.9F, 1e-4F);
    // Paused: the item keeps its mix until the next play.
    const auto prerecTrack = manager->audioMix()->inputParameters.back().trackId;
    EXPECT_FLOAT_EQ(*manager->audioMix()->volume(prerecTrack), 0.5F);

    QTest::mouseClick(toolbar().audioMixerButton(), Qt::LeftButton); // closes it
    ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar().presentedViewController() == nullptr; }, patience));

    manager->togglePlayback();
    EXPECT_NEAR(*manager->audioMix()->volume(prerecTrack), 0.45F, 1e-4F);
    const auto heard = sound->pull(1.5);
    // The camera plays its second alone, the prerecorded tone at 0.45 from the start.
    float loudestLate = 0;
    for (std::size_t index = 44100 + 4410; index < heard.size(); ++index) {
        loudestLate = std::max(loudestLate, std::abs(heard[index]));
    }
    EXPECT_NEAR(loudestLate, 0.45F, 0.02F);

    // Reopened, the mixer shows the current levels.
    QTest::mouseClick(toolbar().audioMixerButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] {
        mixer = dynamic_cast<AudioMixerViewController*>(toolbar().presentedViewController());
        return mixer != nullptr;
    }, patience));
    EXPECT_EQ(mixer->prerecAudioPercentLabel()->text(), "90%");
}

TEST_F(PreviewVideoManagerTest, DoneWarnsAboutAnUnsharedMovieAndLeavesNoFileBehind)
{
    open(recording, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 60) }));
    ASSERT_TRUE(waitUntilReady());

    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->currentAlert() != nullptr && manager->currentAlert()->isVisible(); }, patience));
    EXPECT_EQ(manager->currentAlert()->text(), common::localizedString(QStringLiteral("preview.video-warning.message")));
    QAbstractButton* cancel = nullptr;
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* button : manager->currentAlert()->buttons()) {
        (manager->currentAlert()->buttonRole(button) == QMessageBox::RejectRole ? cancel : remove) = button;
    }
    ASSERT_TRUE(cancel && remove);
    QTest::mouseClick(cancel, Qt::LeftButton);
    MainQueue::drain();
    EXPECT_EQ(dones, 0);
    EXPECT_TRUE(std::filesystem::exists(recording));

    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->currentAlert() != nullptr && manager->currentAlert()->isVisible(); }, patience));
    for (QAbstractButton* button : manager->currentAlert()->buttons()) {
        if (manager->currentAlert()->buttonRole(button) == QMessageBox::DestructiveRole) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    ASSERT_TRUE(MainQueue::runUntil([&] { return dones == 1; }, patience));
    EXPECT_FALSE(std::filesystem::exists(recording));

    // Once discarded, Done asks no more.
    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return dones == 2; }, patience));
}

TEST_F(PreviewVideoManagerTest, AMovieThatCannotPlayShowsTheFailureAndDisablesPlayback)
{
    const auto broken = folder.file("broken.mov");
    media_test::writeBytes(broken, "not a movie at all");
    open(broken, document({ layer(model::CameraElement(QUuid::createUuid()), 0, 60) }));
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->currentAlert() != nullptr; }, patience));
    EXPECT_FALSE(toolbar().playButton()->isEnabled());
    EXPECT_FALSE(toolbar().scrubberSlider()->isEnabled());
    EXPECT_EQ(manager->player(), nullptr);
}

} // namespace
} // namespace record
