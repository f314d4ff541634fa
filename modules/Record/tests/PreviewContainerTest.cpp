#include <Record/PreviewViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>

namespace record {
namespace {

using platform::async::MainQueue;

TEST(PreviewContainerTest, TheCanvasIsTheLargestRectangleOfTheRatioCentredInTheBackdrop)
{
    const struct {
        QSize backdrop;
        double ratio;
        QRect canvas;
    } cases[] = {
        { { 390, 700 }, 16.0 / 9, { 0, 240, 390, 219 } }, // bands above and below
        { { 1000, 500 }, 9.0 / 16, { 359, 0, 281, 500 } }, // bands left and right
        { { 600, 600 }, 1, { 0, 0, 600, 600 } },
        { { 800, 450 }, 16.0 / 9, { 0, 0, 800, 450 } },
        // Whichever side of the backdrop is short for the ratio bounds it, whether the canvas is wide or tall.
        { { 1000, 500 }, 1.5, { 125, 0, 750, 500 } },
        { { 800, 600 }, 1.5, { 0, 33, 800, 533 } },
        { { 300, 800 }, 0.5, { 0, 100, 300, 600 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewViewController::fittedCanvasRect(c.backdrop, c.ratio), c.canvas) << c.ratio;
    }
}

TEST(PreviewContainerTest, PresentedFullScreenItHoldsTheToolbarBelowTheBackdrop)
{
    platform::ui::WindowHost host;
    const auto root = std::make_shared<platform::ui::ViewController>();
    host.setRootViewController(root);
    host.resize(800, 660);
    host.setAttribute(Qt::WA_ShowWithoutActivating);
    host.show();
    const auto toolbar = std::make_shared<platform::ui::ViewController>();
    const auto canvas = std::make_shared<platform::ui::ViewController>();
    const auto preview = std::make_shared<PreviewViewController>(toolbar, canvas, 16.0 / 9);
    preview->setModalPresentationStyle(platform::ui::PresentationStyle::fullScreen);
    bool shown = false;
    root->present(preview, false, [&] { shown = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return shown; }, std::chrono::seconds(60)));
    QCoreApplication::processEvents();

    EXPECT_EQ(toolbar->parentViewController(), preview.get());
    EXPECT_EQ(canvas->parentViewController(), preview.get());
    EXPECT_EQ(canvas->view()->parentWidget(), preview->containerView());
    const QRect whole = preview->view()->rect();
    EXPECT_EQ(toolbar->view()->geometry(), QRect(0, whole.height() - 60, whole.width(), 60));
    EXPECT_EQ(preview->containerView()->geometry(), QRect(0, 0, whole.width(), whole.height() - 60));
    EXPECT_EQ(canvas->view()->geometry(),
        PreviewViewController::fittedCanvasRect(preview->containerView()->size(), 16.0 / 9));
    EXPECT_EQ(preview->appearanceState(), platform::ui::ViewController::AppearanceState::appeared);
    EXPECT_FALSE(PreviewViewController::prefersStatusBarHidden());

    // What the preview presents runs the caller's completion; with no floating player nothing else happens.
    bool sheetShown = false;
    preview->presentRaisingFloatingPlayer(
        std::make_shared<platform::ui::ViewController>(), false, [&] { sheetShown = true; });
    EXPECT_TRUE(MainQueue::runUntil([&] { return sheetShown; }, std::chrono::seconds(60)));
    preview->presentRaisingFloatingPlayer(std::make_shared<platform::ui::ViewController>(), false);

    bool dismissed = false;
    root->dismiss(false, [&] { dismissed = true; });
    EXPECT_TRUE(MainQueue::runUntil([&] { return dismissed; }, std::chrono::seconds(60)));
}

} // namespace
} // namespace record
