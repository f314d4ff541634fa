// The canvas overlay's own GPU surface, stacked above the canvas's GPU view: what its delegate paints half
// transparent shows blended once over the canvas, and its untouched pixels leave the canvas as it is.
#include <ComposerView/OverlayView.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>

namespace {

using platform::testing::pixelMatches;

// Half-transparent red over the left half of the view.
class HalfRedDelegate final : public composer_view::ViewDrawingDelegate {
public:
    void drawView(QWidget& view, QPainter& painter) override
    {
        painter.fillRect(QRect(0, 0, view.width() / 2, view.height()), QColor(255, 0, 0, 128));
    }
};

TEST(OverlayViewTest, HalfTransparentPixelsBlendOnceOverTheCanvas)
{
    // The picture is read off the screen, so the window must be the one in front.
    platform::testing::FocusLock focus;
    QWidget window;
    window.resize(64, 48);
    auto* canvas = new metal_globals::RenderableMTKView(&window);
    canvas->setClearColor(platform::gpu::ClearColor { 0, 0, 1, 1 });
    canvas->renderer = metal_globals::MetalRenderer::empty();
    canvas->setGeometry(window.rect());
    auto* overlay = new composer_view::OverlayView(&window);
    overlay->setGeometry(window.rect());
    overlay->drawingDelegate = std::make_shared<HalfRedDelegate>();
    ASSERT_TRUE(platform::testing::showActive(window));
    canvas->draw();
    overlay->setNeedsDisplay();

    // Red at alpha 128/255 over blue: (128, 0, 127). A surface composed as if its colours were straight after
    // painting them premultiplied would show (64, 0, 127).
    const QColor blended(128, 0, 127);
    QImage shot;
    // The window system shows the window, then the surfaces' frames with later updates: wait for the whole
    // picture (a screen not yet painted reads black).
    platform::async::MainQueue::runUntil(
        [&] {
            shot = window.screen()->grabWindow(window.winId()).toImage();
            return pixelMatches(shot, 8, 24, blended, 3) && pixelMatches(shot, 48, 24, QColor(0, 0, 255), 0);
        },
        std::chrono::seconds(20));
    shot.save(platform::testing::artifactPath(QStringLiteral("composer-overlay-half-transparent.png")));
    EXPECT_TRUE(pixelMatches(shot, 8, 24, blended, 3)) << "under the overlay's half-transparent red";
    EXPECT_TRUE(pixelMatches(shot, 48, 24, QColor(0, 0, 255), 0)) << "where the overlay paints nothing";
}

} // namespace
