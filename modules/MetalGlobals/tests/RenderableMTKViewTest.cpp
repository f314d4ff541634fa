#include "LayerDrawing.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace metal_globals;
using metal_globals_test::Layer;
using platform::testing::pixelMatches;

namespace {

QImage solid(QColor colour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A block drawing one solid layer scaled and moved in clip space.
MetalRenderer::RenderBlock layerBlock(QColor colour, QTransform transform = {})
{
    Layer layer { metal_globals_test::textureFromImage(solid(colour)) };
    layer.transform = transform;
    auto used = std::make_shared<std::vector<std::shared_ptr<RecyclableBuffer>>>();
    return [layer, used](
               platform::gpu::RenderCommandEncoder& encoder) { metal_globals_test::drawLayer(encoder, layer, *used); };
}

class RenderableMTKViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(64, 48);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
    }

    static void settle()
    {
        platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    }

    QImage shown() { return view.grabFramebuffer(); }

    RenderableMTKView view;
};

} // namespace

TEST_F(RenderableMTKViewTest, DrawsCanvasMainScratchAndShadeInOrder)
{
    view.canvasRenderBlock = layerBlock(Qt::blue);
    view.renderer = std::make_shared<MetalRenderer>(layerBlock(Qt::red, QTransform(0.5, 0, 0, 1, -0.5, 0)));
    view.scratchRenderer = std::make_shared<MetalRenderer>(layerBlock(Qt::green, QTransform(0.25, 0, 0, 1, 0.75, 0)));
    view.shadeRenderBlock = layerBlock(QColor(0, 0, 0, 128), QTransform(1, 0, 0, 0.5, 0, -0.5));
    view.draw();
    const QImage image = shown();
    EXPECT_TRUE(pixelMatches(image, 8, 8, QColor(255, 0, 0), 2)); // main over canvas, left half
    EXPECT_TRUE(pixelMatches(image, 40, 8, QColor(0, 0, 255), 2)); // canvas
    EXPECT_TRUE(pixelMatches(image, 60, 8, QColor(0, 255, 0), 2)); // scratch
    EXPECT_TRUE(pixelMatches(image, 8, 40, QColor(127, 0, 0), 3)); // shade over the lower half
    EXPECT_TRUE(pixelMatches(image, 40, 40, QColor(0, 0, 127), 3));
}

TEST_F(RenderableMTKViewTest, ClipAppliesToTheMainRendererOnly)
{
    view.renderer = std::make_shared<MetalRenderer>(layerBlock(Qt::red));
    view.scratchRenderer = std::make_shared<MetalRenderer>(layerBlock(Qt::green, QTransform(0.25, 0, 0, 1, 0.75, 0)));
    view.clipScissorRect = platform::gpu::ScissorRect { 0, 0, 32, 24 };
    view.draw();
    const QImage image = shown();
    EXPECT_TRUE(pixelMatches(image, 8, 8, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 8, 40, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 40, 8, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 60, 40, QColor(0, 255, 0), 0));
}

TEST_F(RenderableMTKViewTest, FramesKeepTheirRendererUntilTheGpuHasFinished)
{
    std::weak_ptr<MetalRenderer> first;
    {
        auto renderer = std::make_shared<MetalRenderer>(layerBlock(Qt::red));
        first = renderer;
        view.renderer = renderer;
    }
    const std::uint64_t before = view.rendererId();
    view.draw();
    view.renderer = std::make_shared<MetalRenderer>(layerBlock(Qt::green));
    view.draw();
    view.draw();
    EXPECT_EQ(view.rendererId(), before + 3);
    EXPECT_EQ(view.pendingRendererCount(), 3u);
    EXPECT_FALSE(first.expired());
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return view.pendingRendererCount() == 0; }, std::chrono::seconds(30)));
    EXPECT_TRUE(first.expired());
}

TEST_F(RenderableMTKViewTest, WithoutMainRendererTheOtherLayersStillDraw)
{
    view.canvasRenderBlock = layerBlock(Qt::blue);
    view.draw();
    EXPECT_EQ(view.pendingRendererCount(), 0u);
    EXPECT_TRUE(pixelMatches(shown(), 30, 30, QColor(0, 0, 255), 0));
}

// Single-sample (the default) draws straight into the drawable; multisampled content goes through a resolved
// target. Both show the same picture, and the blocks see the target's sample count.
TEST_F(RenderableMTKViewTest, DrawsSingleSampleOrThroughAMultisampledTarget)
{
    for (const int sampleCount : { 1, 4 }) {
        view.setSampleCount(sampleCount);
        int seenSampleCount = 0;
        const auto red = layerBlock(Qt::red, QTransform(0.5, 0, 0, 1, -0.5, 0));
        view.renderer = std::make_shared<MetalRenderer>([&](platform::gpu::RenderCommandEncoder& encoder) {
            seenSampleCount = encoder.sampleCount();
            red(encoder);
        });
        view.draw();
        EXPECT_EQ(seenSampleCount, sampleCount);
        const QImage image = shown();
        EXPECT_TRUE(pixelMatches(image, 8, 24, QColor(255, 0, 0), 0)) << sampleCount << " samples";
        EXPECT_TRUE(pixelMatches(image, 48, 24, QColor(0, 0, 0, 0), 0)) << sampleCount << " samples";
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return view.pendingRendererCount() == 0; }, std::chrono::seconds(30)));
    }
}

// The overlay is painted premultiplied over the frame in the view's own framebuffer, single-sample or
// multisampled; painting it again, removing it or adding it to a frame drawn without it leaves the frame as it was
// drawn, never drawing it again.
TEST_F(RenderableMTKViewTest, OverlayIsPaintedOverTheFrameAndAgainWithoutDrawingTheFrame)
{
    const QColor blended(128, 0, 127); // red at alpha 128/255 over blue
    const QColor blue(0, 0, 255);
    for (const int sampleCount : { 1, 4 }) {
        SCOPED_TRACE(testing::Message() << sampleCount << " samples");
        view.setSampleCount(sampleCount);
        view.setClearColor(platform::gpu::ClearColor { 0, 0, 1, 1 });
        int frames = 0;
        view.renderer = std::make_shared<MetalRenderer>([&](platform::gpu::RenderCommandEncoder&) { ++frames; });
        QRect box(0, 0, 32, 48);
        view.setOverlayPainter([&](QPainter& painter) { painter.fillRect(box, QColor(255, 0, 0, 128)); });
        view.draw();
        QImage image = shown();
        EXPECT_TRUE(pixelMatches(image, 8, 24, blended, 3));
        EXPECT_TRUE(pixelMatches(image, 48, 24, blue, 0));

        const std::uint64_t frameId = view.rendererId();
        box.moveLeft(32);
        view.setNeedsOverlayPaint();
        image = shown();
        EXPECT_TRUE(pixelMatches(image, 8, 24, blue, 0)) << "where the overlay was";
        EXPECT_TRUE(pixelMatches(image, 48, 24, blended, 3)) << "where it is now";

        view.setOverlayPainter({});
        image = shown();
        EXPECT_TRUE(pixelMatches(image, 8, 24, blue, 0)) << "without the overlay";
        EXPECT_TRUE(pixelMatches(image, 48, 24, blue, 0)) << "without the overlay";
        EXPECT_EQ(view.rendererId(), frameId);
        EXPECT_EQ(frames, 1);

        view.draw();
        box.moveLeft(0);
        view.setOverlayPainter([&](QPainter& painter) { painter.fillRect(box, QColor(255, 0, 0, 128)); });
        image = shown();
        EXPECT_TRUE(pixelMatches(image, 8, 24, blended, 3)) << "over a frame drawn without the overlay";
        EXPECT_TRUE(pixelMatches(image, 48, 24, blue, 0)) << "over a frame drawn without the overlay";
        EXPECT_EQ(frames, 2);
        view.setOverlayPainter({});
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return view.pendingRendererCount() == 0; }, std::chrono::seconds(30)));
    }
}

// A new drawable (the view resized) gets a frame of its own size with the overlay over it.
TEST_F(RenderableMTKViewTest, OverlayFollowsTheViewToANewSize)
{
    view.setClearColor(platform::gpu::ClearColor { 0, 0, 1, 1 });
    view.renderer = MetalRenderer::empty();
    view.setOverlayPainter(
        [this](QPainter& painter) { painter.fillRect(QRect(view.width() - 8, 0, 8, view.height()), Qt::red); });
    view.draw();
    view.resize(96, 40);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return shown().size() == QSize(96, 40); }, std::chrono::seconds(10)));
    const QImage image = shown();
    EXPECT_TRUE(pixelMatches(image, 92, 20, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 60, 20, QColor(0, 0, 255), 0));
}

TEST_F(RenderableMTKViewTest, MirrorDrawsTheSameMainRenderer)
{
    RenderableMTKView mirror;
    mirror.resize(32, 32);
    mirror.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mirror));
    settle();
    view.externalView = &mirror;
    view.renderer = std::make_shared<MetalRenderer>(layerBlock(Qt::red));
    const std::uint64_t mirrorFrames = mirror.rendererId();
    view.draw();
    EXPECT_EQ(mirror.renderer, view.renderer);
    EXPECT_EQ(mirror.rendererId(), mirrorFrames + 1);
    EXPECT_TRUE(pixelMatches(mirror.grabFramebuffer(), 16, 16, QColor(255, 0, 0), 0));
}

// A see-through view (stacked on top, clear background) over a blue window: its half-transparent red shows
// blended once, whether drawn single-sample or through a multisampled target, and its clear pixels leave the
// window as it is.
TEST(SeeThroughRenderableMTKViewTest, PixelsNotOpaqueBlendOnceOverWhatLiesUnder)
{
    // The picture is read off the screen, so the window must be the one in front.
    platform::testing::FocusLock focus;
    for (const int sampleCount : { 1, 4 }) {
        QWidget window;
        window.resize(64, 48);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::blue);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* view = new RenderableMTKView(&window);
        view->setAttribute(Qt::WA_AlwaysStackOnTop);
        view->setClearColor(platform::gpu::ClearColor { 0, 0, 0, 0 });
        view->setSampleCount(sampleCount);
        view->setGeometry(window.rect());
        ASSERT_TRUE(platform::testing::showActive(window));
        view->renderer
            = std::make_shared<MetalRenderer>(layerBlock(QColor(255, 0, 0, 128), QTransform(0.5, 0, 0, 1, -0.5, 0)));
        view->draw();
        QImage shot;
        // The window system shows the window, then the view's frame with a later update: wait for both (a
        // screen not yet painted reads black). The bound only catches a hang: under ThreadSanitizer on a loaded
        // machine showing the window alone can take over 15 s.
        platform::async::MainQueue::runUntil(
            [&] {
                shot = platform::testing::screenPixels(window);
                return pixelMatches(shot, 8, 24, QColor(128, 0, 127), 3)
                    && pixelMatches(shot, 48, 24, QColor(0, 0, 255), 0);
            },
            std::chrono::seconds(90));
        EXPECT_TRUE(pixelMatches(shot, 8, 24, QColor(128, 0, 127), 3)) << sampleCount << " samples";
        EXPECT_TRUE(pixelMatches(shot, 48, 24, QColor(0, 0, 255), 0)) << sampleCount << " samples";
    }
}
