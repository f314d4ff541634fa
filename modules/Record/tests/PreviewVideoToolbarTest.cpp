#include "PreviewToolbarButton.hpp"

#include <Record/PreviewVideoToolbarViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace record {
namespace {

TEST(PreviewVideoToolbarTest, TimeText)
{
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        { 0, "0:00" },
        { 59.9F, "0:59" },
        { 60, "1:00" },
        { 3599.99F, "59:59" },
        { 3600, "1:00:00" },
        { 3725.5F, "1:02:05" },
        { 90000, "25:00:00" },
        { -5, "-0:05" },
        { -0.4F, "-0:00" },
        { std::numeric_limits<float>::quiet_NaN(), "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewVideoToolbarViewController::timeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    }
}

class PreviewVideoToolbarScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolbar->view()->resize(768, 60);
        toolbar->view()->show();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<PreviewVideoToolbarViewController> toolbar = std::make_shared<PreviewVideoToolbarViewController>();
};

TEST_F(PreviewVideoToolbarScreenTest, StartsWithTheScrubberInTheMiddleAndNoTimes)
{
    EXPECT_FLOAT_EQ(toolbar->scrubberSlider()->currentValue(), 0.5F);
    EXPECT_TRUE(toolbar->elapsedTimeLabel()->text().isEmpty());
    EXPECT_TRUE(toolbar->remainingTimeLabel()->text().isEmpty());
    EXPECT_FALSE(toolbar->audioMixerButton()->isVisible());
    EXPECT_EQ(toolbar->playButton()->text(), "Play");
    EXPECT_EQ(toolbar->playButton()->currentImageName(), "btn_play_small");
    toolbar->playButton()->setSelected(true);
    EXPECT_EQ(toolbar->playButton()->currentImageName(), "btn_pause_small");
    EXPECT_EQ(toolbar->playButton()->text(), "Play");
    EXPECT_EQ(toolbar->activityButton()->text(), "Save");
    EXPECT_EQ(toolbar->doneButton()->text(), "Done");
    // Play at the leading edge, Done at the trailing one, Save 16 points before it.
    EXPECT_EQ(toolbar->playButton()->geometry(), QRect(16, 8, 48, 44));
    EXPECT_EQ(toolbar->doneButton()->geometry(), QRect(768 - 8 - 48, 8, 48, 44));
    EXPECT_EQ(toolbar->activityButton()->geometry().right() + 1, toolbar->doneButton()->x() - 16);
    EXPECT_EQ(toolbar->remainingTimeLabel()->geometry().right() + 1, toolbar->activityButton()->x() - 16);
}

TEST_F(PreviewVideoToolbarScreenTest, TheAudioMixerButtonTakesSixtyFourPointsOfTheScrubber)
{
    const int before = toolbar->scrubberSlider()->width();
    for (int times = 0; times < 2; ++times) {
        toolbar->showAudioMixerButton();
        QCoreApplication::processEvents();
        EXPECT_TRUE(toolbar->audioMixerButton()->isVisible());
        EXPECT_EQ(toolbar->scrubberSlider()->width(), before - 64);
        EXPECT_EQ(toolbar->scrubberTrailingConstant(), -80);
        EXPECT_EQ(toolbar->audioMixerButton()->geometry().right() + 1, toolbar->activityButton()->x() - 16);
        EXPECT_EQ(toolbar->remainingTimeLabel()->geometry().right() + 1, toolbar->audioMixerButton()->x() - 16);
    }
}

TEST_F(PreviewVideoToolbarScreenTest, ClicksReachTheirStreamsWhileEnabled)
{
    toolbar->showAudioMixerButton();
    int plays = 0, mixers = 0, saves = 0, dones = 0;
    auto subscriptions = {
        toolbar->playButtonObservable().subscribe([&](auto) { ++plays; }),
        toolbar->audioMixerButtonObservable().subscribe([&](auto) { ++mixers; }),
        toolbar->activityButtonObservable().subscribe([&](auto) { ++saves; }),
        toolbar->doneButtonObservable().subscribe([&](auto) { ++dones; }),
    };
    const auto clickAll = [&] {
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*> { toolbar->playButton(),
                 toolbar->audioMixerButton(), toolbar->activityButton(), toolbar->doneButton() }) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    };
    clickAll();
    EXPECT_EQ(std::vector({ plays, mixers, saves, dones }), std::vector({ 1, 1, 1, 1 }));

    toolbar->setEnabled(false);
    EXPECT_FALSE(toolbar->isEnabled());
    EXPECT_FALSE(toolbar->scrubberSlider()->isEnabled());
    EXPECT_TRUE(toolbar->elapsedTimeLabel()->isEnabled()); // the times are not controls
    clickAll();
    EXPECT_EQ(std::vector({ plays, mixers, saves, dones }), std::vector({ 1, 1, 1, 1 }));

    toolbar->setEnabled(true);
    clickAll();
    EXPECT_EQ(std::vector({ plays, mixers, saves, dones }), std::vector({ 2, 2, 2, 2 }));
    for (auto subscription : subscriptions) {
        subscription.dispose();
    }
}

TEST(PreviewVideoToolbarScreenshots, WithAndWithoutTheAudioMixer)
{
    auto keep = std::make_shared<std::vector<std::shared_ptr<PreviewVideoToolbarViewController>>>();
    for (const bool withMixer : { false, true }) {
        const auto [light, dark] = platform::ui::testing::writeScreenshots(
            withMixer ? QStringLiteral("preview-toolbar-audio") : QStringLiteral("preview-toolbar"),
            [keep, withMixer](QWidget& window) {
                auto toolbar = std::make_shared<PreviewVideoToolbarViewController>();
                keep->push_back(toolbar);
                toolbar->view()->setParent(&window);
                toolbar->view()->resize(768, 60);
                toolbar->elapsedTimeLabel()->setText(PreviewVideoToolbarViewController::timeText(12.4F));
                toolbar->remainingTimeLabel()->setText(PreviewVideoToolbarViewController::timeText(47.6F));
                toolbar->scrubberSlider()->setCurrentValue(0.2F);
                if (withMixer) {
                    toolbar->showAudioMixerButton();
                }
                return toolbar->view();
            },
            QSize(768, 60));
        // The panel background differs between the appearances.
        EXPECT_NE(light.pixelColor(2, 2), dark.pixelColor(2, 2));
    }
}

} // namespace
} // namespace record
