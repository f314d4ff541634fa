// The canvas overlay painted into the frames of the canvas's GPU view: what its delegate paints half transparent
// shows blended once over the canvas, its untouched pixels leave the canvas as it is, widgets placed over the
// canvas stay above it, and drawing it again, hiding or showing it never draws the canvas's picture again.
#include <ComposerView/OverlayView.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

using platform::testing::pixelMatches;

const QColor blue(0, 0, 255);
// Red at alpha 128/255 over blue. Painted premultiplied and then taken for straight colour, it would read
// (64, 0, 127).
const QColor blended(128, 0, 127);

// Half-transparent red over a rectangle of the view, the left half unless moved.
class HalfRedDelegate final : public composer_view::ViewDrawingDelegate {
public:
    void drawView(QWidget& view, QPainter& painter) override
    {
        painter.fillRect(box.isNull() ? QRect(0, 0, view.width() / 2, view.height()) : box, QColor(255, 0, 0, 128));
    }
    QRect box;
};

// A blue canvas in a 64 x 48 window with the overlay over it, its frames counted.
struct Canvas {
    Canvas()
    {
        window.resize(64, 48);
        view = new metal_globals::RenderableMTKView(&window);
        view->setClearColor(platform::gpu::ClearColor { 0, 0, 1, 1 });
        view->renderer = std::make_shared<metal_globals::MetalRenderer>(
            [this](platform::gpu::RenderCommandEncoder&) { ++frames; });
        view->setGeometry(window.rect());
        overlay = new composer_view::OverlayView(&window);
        overlay->setGeometry(window.rect());
        overlay->drawingDelegate = delegate;
        overlay->setCanvasView(view);
    }

    // Reads the window off the screen until the wanted pixels show (a screen not yet painted reads black).
    QImage screenUntil(const std::function<bool(const QImage&)>& shows)
    {
        QImage shot;
        platform::async::MainQueue::runUntil(
            [&] {
                shot = platform::testing::screenPixels(window);
                return shows(shot);
            },
            std::chrono::seconds(20));
        return shot;
    }

    QWidget window;
    metal_globals::RenderableMTKView* view = nullptr;
    composer_view::OverlayView* overlay = nullptr;
    std::shared_ptr<HalfRedDelegate> delegate = std::make_shared<HalfRedDelegate>();
    int frames = 0;
};

TEST(OverlayViewTest, HalfTransparentPixelsBlendOnceOverTheCanvas)
{
    // The picture is read off the screen, so the window must be the one in front.
    platform::testing::FocusLock focus;
    Canvas canvas;
    ASSERT_TRUE(platform::testing::showActive(canvas.window));
    canvas.view->draw();
    canvas.overlay->setNeedsDisplay();

    const QImage shot = canvas.screenUntil([](const QImage& image) {
        return pixelMatches(image, 8, 24, blended, 3) && pixelMatches(image, 48, 24, blue, 0);
    });
    shot.save(platform::testing::artifactPath(QStringLiteral("composer-overlay-half-transparent.png")));
    EXPECT_TRUE(pixelMatches(shot, 8, 24, blended, 3)) << "under the overlay's half-transparent red";
    EXPECT_TRUE(pixelMatches(shot, 48, 24, blue, 0)) << "where the overlay paints nothing";
}

TEST(OverlayViewTest, WidgetsOverTheCanvasStayAboveTheOverlay)
{
    platform::testing::FocusLock focus;
    Canvas canvas;
    auto* card = new QWidget(&canvas.window);
    card->setGeometry(4, 4, 16, 16);
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, Qt::green);
    card->setPalette(palette);
    card->raise();
    ASSERT_TRUE(platform::testing::showActive(canvas.window));
    canvas.view->draw();

    const QImage shot = canvas.screenUntil([](const QImage& image) {
        return pixelMatches(image, 8, 36, blended, 3) && pixelMatches(image, 12, 12, QColor(0, 255, 0), 0);
    });
    shot.save(platform::testing::artifactPath(QStringLiteral("composer-overlay-under-card.png")));
    EXPECT_TRUE(pixelMatches(shot, 12, 12, QColor(0, 255, 0), 0)) << "the card over the overlay";
    EXPECT_TRUE(pixelMatches(shot, 8, 36, blended, 3)) << "the overlay beside the card";
}

// Each step changes only the overlay: the canvas shows the change, its picture not drawn again.
TEST(OverlayViewTest, RedrawingHidingAndShowingLeaveTheCanvasPictureAsDrawn)
{
    Canvas canvas;
    canvas.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas.window));
    canvas.view->draw();
    // The first paint of a new view draws a frame too.
    const int frames = canvas.frames;
    struct Step {
        const char* name;
        std::function<void(Canvas&)> change;
        QColor left;
        QColor right;
    };
    const Step steps[] = {
        { "drawn", [](Canvas&) {}, blended, blue },
        { "moved right",
            [](Canvas& c) {
                c.delegate->box = QRect(32, 0, 32, 48);
                c.overlay->setNeedsDisplay();
            },
            blue, blended },
        { "hidden", [](Canvas& c) { c.overlay->hide(); }, blue, blue },
        { "moved back while hidden",
            [](Canvas& c) {
                c.delegate->box = QRect();
                c.overlay->setNeedsDisplay();
            },
            blue, blue },
        { "shown", [](Canvas& c) { c.overlay->show(); }, blended, blue },
        { "no delegate",
            [](Canvas& c) {
                c.overlay->drawingDelegate.reset();
                c.overlay->setNeedsDisplay();
            },
            blue, blue },
    };
    for (const Step& step : steps) {
        step.change(canvas);
        const QImage image = canvas.view->grabFramebuffer();
        EXPECT_TRUE(pixelMatches(image, 8, 24, step.left, 3)) << step.name;
        EXPECT_TRUE(pixelMatches(image, 48, 24, step.right, 3)) << step.name;
        EXPECT_EQ(canvas.frames, frames) << step.name;
    }
}

} // namespace
