#include "MediaTestClips.hpp"

#include <Record/PreviewVideoCanvasViewController.hpp>

#include <platform/async/MainQueue.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <set>

namespace record {
namespace {

using platform::async::MainQueue;

constexpr std::chrono::seconds patience { 60 };

std::shared_ptr<platform::media::MoviePlayer> playerShowing(const std::filesystem::path& movie)
{
    auto player = std::make_shared<platform::media::MoviePlayer>(platform::media::makeNullAudioOutput());
    player->replaceCurrentItem(platform::media::PlayerItem::fromFile(movie));
    EXPECT_TRUE(MainQueue::runUntil([&] { return player->currentTexture() != nullptr; }, patience));
    return player;
}

TEST(PreviewVideoCanvasTest, TheMovieFitsItsAspectAndTheProgressPanelWaitsHidden)
{
    media_test::ScratchFolder folder;
    // 64 x 48 into 400 x 400: 400 x 300, centred.
    const auto movie = media_test::writeClip(folder.file("clip.mov"), {});
    auto canvas = std::make_shared<PreviewVideoCanvasViewController>();
    canvas->view()->resize(400, 400);
    canvas->view()->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(canvas->progressContainerView()->isVisible());
    EXPECT_EQ(canvas->progressContainerView()->geometry(), QRect(92, 160, 216, 80));
    EXPECT_EQ(canvas->progressLabel()->text(), "Preparing your video...");
    EXPECT_EQ(canvas->progressView()->geometry(), QRect(18, 53, 180, 2));

    canvas->playerView()->setPlayer(playerShowing(movie));
    EXPECT_EQ(canvas->playerView()->pictureRect(), QRect(0, 50, 400, 300));
    const QImage shown = canvas->view()->grab().toImage();
    EXPECT_EQ(media_test::frameIndexOf(shown.pixelColor(200, 200)), 0);

    canvas->progressContainerView()->show();
    canvas->setProgress(0.25F);
    EXPECT_EQ(canvas->progressView()->value(), 250);
    canvas->setProgress(3);
    EXPECT_EQ(canvas->progressView()->value(), 1000);
}

TEST(PreviewVideoCanvasScreenshots, AnAlphaMovieOnTheCheckerboardAndTheProgressPanel)
{
    media_test::ScratchFolder folder;
    const auto movie = media_test::writeClip(folder.file("alpha.mov"),
        { .codec = platform::media::VideoCodec::prores4444, .size = { 64, 32 }, .alpha = 110 });
    auto keep = std::make_shared<std::vector<std::shared_ptr<PreviewVideoCanvasViewController>>>();
    for (const bool exporting : { false, true }) {
        const auto [light, dark] = platform::ui::testing::writeScreenshots(
            exporting ? QStringLiteral("preview-canvas-progress") : QStringLiteral("preview-canvas-alpha"),
            [&](QWidget& window) {
                auto canvas = std::make_shared<PreviewVideoCanvasViewController>();
                keep->push_back(canvas);
                canvas->view()->setParent(&window);
                canvas->view()->resize(480, 360);
                canvas->playerView()->setPlayer(playerShowing(movie));
                if (exporting) {
                    canvas->setProgress(0.4F);
                    canvas->progressContainerView()->show();
                }
                return canvas->view();
            },
            QSize(480, 360));
        // The checkerboard shows through the translucent movie: a row of it holds more than one colour.
        for (const QImage& image : { light, dark }) {
            std::set<QRgb> colours;
            for (int x = 100; x < 140; ++x) {
                colours.insert(image.pixel(x, 100));
            }
            EXPECT_GT(colours.size(), 1u);
        }
        EXPECT_NE(light.pixelColor(8, 8), dark.pixelColor(8, 8));
    }
}

} // namespace
} // namespace record
