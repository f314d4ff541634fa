#include <Record/AudioMixerViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include <QTest>

#include <gtest/gtest.h>

namespace record {
namespace {

TEST(AudioMixerTest, PercentText)
{
    const std::pair<float, const char*> cases[] = { { 0.456F, "46%" }, { 1, "100%" }, { 0, "0%" }, { 0.5F, "50%" },
        { 0.004F, "0%" }, { 0.995F, "100%" } };
    for (const auto& [level, text] : cases) {
        EXPECT_EQ(AudioMixerViewController::percentText(level), QString::fromLatin1(text)) << level;
    }
}

TEST(AudioMixerTest, SlidersStartAtTheLevelsAndPublishEachRealChange)
{
    auto mixer = std::make_shared<AudioMixerViewController>(1.0F, 0.5F);
    mixer->view()->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(mixer->prerecAudioPercentLabel()->text(), "100%");
    EXPECT_EQ(mixer->cameraAudioPercentLabel()->text(), "50%");
    EXPECT_FLOAT_EQ(mixer->prerecAudioSlider()->currentValue(), 1.0F);
    EXPECT_FLOAT_EQ(mixer->cameraAudioSlider()->currentValue(), 0.5F);
    EXPECT_EQ(mixer->prerecAudioLabel()->text(), "Prerecorded Audio");
    EXPECT_EQ(mixer->cameraAudioLabel()->text(), "Camera Audio");
    // Upright: the prerecorded slider on the left, the camera's on the right, each over its name.
    EXPECT_LT(mixer->prerecAudioSlider()->mapTo(mixer->view(), QPoint()).x(),
        mixer->cameraAudioSlider()->mapTo(mixer->view(), QPoint()).x());
    EXPECT_GT(mixer->prerecAudioSlider()->height(), mixer->prerecAudioSlider()->width());

    std::vector<AudioMixerChange> changes;
    auto subscription = mixer->observable().subscribe([&](const AudioMixerChange& change) { changes.push_back(change); });
    EXPECT_TRUE(changes.empty());

    // Arrow keys move a slider: down twice a page, then five steps, from 0.5 to 0.25.
    mixer->cameraAudioSlider()->setFocus();
    QTest::keyClick(mixer->cameraAudioSlider(), Qt::Key_PageDown);
    QTest::keyClick(mixer->cameraAudioSlider(), Qt::Key_PageDown);
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(mixer->cameraAudioSlider(), Qt::Key_Down);
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().first, AudioMixerChangeType::camera);
    EXPECT_NEAR(changes.back().second, 0.25F, 1e-4F);
    EXPECT_EQ(mixer->cameraAudioPercentLabel()->text(), "25%");

    // At its top already: nothing to publish.
    const auto count = changes.size();
    QTest::keyClick(mixer->prerecAudioSlider(), Qt::Key_Up);
    EXPECT_EQ(changes.size(), count);

    // A click near the bottom of the prerecorded slider lowers it.
    QTest::mouseClick(mixer->prerecAudioSlider(), Qt::LeftButton, {},
        QPoint(mixer->prerecAudioSlider()->width() / 2, mixer->prerecAudioSlider()->height() - 4));
    ASSERT_GT(changes.size(), count);
    EXPECT_EQ(changes.back().first, AudioMixerChangeType::prerec);
    EXPECT_LT(changes.back().second, 0.1F);
    subscription.dispose();
}

TEST(AudioMixerScreenshots, Panel)
{
    auto keep = std::make_shared<std::vector<std::shared_ptr<AudioMixerViewController>>>();
    const auto [light, dark] = platform::ui::testing::writeScreenshots(
        QStringLiteral("audio-mixer"),
        [keep](QWidget& window) {
            auto mixer = std::make_shared<AudioMixerViewController>(0.8F, 0.456F);
            keep->push_back(mixer);
            mixer->view()->setParent(&window);
            return mixer->view();
        },
        AudioMixerViewController::preferredSize);
    EXPECT_NE(light.pixelColor(2, 2), dark.pixelColor(2, 2));
}

} // namespace
} // namespace record
