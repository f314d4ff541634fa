// The floating tutorial player around the previews' share sheets: in a corner while a sheet shows, back where it
// was once the sheet closes.
#include "PreviewVideoManagerFixture.hpp"
#include "RecordingTestHost.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/GifCanvasViewController.hpp>
#include <Record/GifPreview.hpp>
#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewImageManager.hpp>

#include <HelpView/FloatingViewController.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace record {
namespace {

using help_view::FloatingViewController;
using help_view::FloatingViewPosition;
using platform::async::MainQueue;

constexpr std::chrono::seconds patience { 60 };

// The player docked on the right of the active window, for as long as this lives.
struct ShownTutorialPlayer {
    explicit ShownTutorialPlayer(QWidget& window)
    {
        FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
            QUrl(QStringLiteral("about:blank")), QUrl(), FloatingViewPosition::dockedRight(), &window);
        player = FloatingViewController::current();
        // The card joins the key window on a later turn of the main queue.
        inWindow = MainQueue::runUntil(
            [&window] {
                const auto children = window.findChildren<QWidget*>();
                return std::any_of(children.begin(), children.end(),
                    [](const QWidget* child) { return child->inherits("help_view::FloatingCardView"); });
            },
            patience);
    }
    ~ShownTutorialPlayer()
    {
        if (player) {
            player->close();
            MainQueue::runUntil([] { return FloatingViewController::current() == nullptr; }, patience);
        }
    }
    ShownTutorialPlayer(const ShownTutorialPlayer&) = delete;
    ShownTutorialPlayer& operator=(const ShownTutorialPlayer&) = delete;

    [[nodiscard]] bool isMinimised() const { return player->position().isCorner() && player->contentOpacity() == 0; }

    std::shared_ptr<FloatingViewController> player;
    bool inWindow = false;
};

// Shares through `share`, which presents a sheet from `presenter`, and closes the sheet with Escape: the player is
// minimised while the sheet shows and afterwards where it was before.
void expectMinimisedOnlyWhileSharing(QWidget& window, platform::ui::ViewController& presenter,
    const ShownTutorialPlayer& tutorial, const std::function<void()>& share)
{
    const FloatingViewPosition before = tutorial.player->position();
    const bool minimisedBefore = tutorial.isMinimised();
    share();
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            const auto* sheet = dynamic_cast<platform::ui::ShareSheet*>(presenter.presentedViewController());
            return sheet != nullptr
                && sheet->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
        },
        patience));
    EXPECT_TRUE(tutorial.isMinimised());
    platform::testing::keyClickActive(&window, Qt::Key_Escape);
    ASSERT_TRUE(MainQueue::runUntil([&] { return presenter.presentedViewController() == nullptr; }, patience));
    MainQueue::drain();
    EXPECT_EQ(tutorial.player->position(), before);
    EXPECT_EQ(tutorial.isMinimised(), minimisedBefore);
}

class TutorialPlayerMovieShareTest : public preview_testing::PreviewVideoManagerTest { };

TEST_F(TutorialPlayerMovieShareTest, RestoresOnlyAPlayerItMinimised)
{
    open(recording, preview_testing::document({}));
    ASSERT_TRUE(waitUntilReady());
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(host));
    const ShownTutorialPlayer tutorial(host);
    ASSERT_TRUE(tutorial.inWindow);
    expectMinimisedOnlyWhileSharing(host, toolbar(), tutorial, [&] { manager->exportAndShare(); });
    // One the user had minimised stays in its corner.
    ASSERT_TRUE(tutorial.player->minimize());
    expectMinimisedOnlyWhileSharing(host, toolbar(), tutorial, [&] { manager->exportAndShare(); });
}

TEST(TutorialPlayerShareTest, TheGifPreview)
{
    QTemporaryDir folder;
    const auto gif = testing::writeGif(folder.path(), 4);
    const auto host = std::make_shared<testing::RecordingTestHost>();
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(host->window));
    auto toolbar = std::make_shared<GifToolbarViewController>();
    auto canvas = std::make_shared<GifCanvasViewController>(gif);
    bool shown = false;
    host->showPreview(toolbar, canvas, 100.0 / 56).then([&] { shown = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return shown; }, patience));
    const ShownTutorialPlayer tutorial(host->window);
    ASSERT_TRUE(tutorial.inWindow);
    expectMinimisedOnlyWhileSharing(host->window, *toolbar, tutorial,
        [&] { shareGif(canvas, gif, std::nullopt, toolbar, std::make_shared<bool>(false)); });
}

TEST(TutorialPlayerShareTest, TheImagePreview)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const auto host = std::make_shared<testing::RecordingTestHost>();
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(host->window));
    const auto manager = PreviewImageManager::make(image, model::ImageFormat::png, 0.7);
    bool shown = false;
    host->showPreview(manager->toolbarViewController(), manager->canvasViewController(), 2.0).then([&] {
        shown = true;
    });
    ASSERT_TRUE(MainQueue::runUntil([&] { return shown; }, patience));
    const ShownTutorialPlayer tutorial(host->window);
    ASSERT_TRUE(tutorial.inWindow);
    expectMinimisedOnlyWhileSharing(host->window, *manager->toolbarViewController(), tutorial,
        [&] { QTest::mouseClick(manager->toolbarViewController()->activityButton(), Qt::LeftButton); });
}

} // namespace
} // namespace record
