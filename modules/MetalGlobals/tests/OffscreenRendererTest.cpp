#include "LayerDrawing.hpp"

#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

using namespace metal_globals;
using platform::testing::pixelMatches;

namespace {

std::shared_ptr<MetalRenderer> solidRenderer(const QColor& colour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return metal_globals_test::layersRenderer({ { metal_globals_test::textureFromImage(image) } });
}

} // namespace

TEST(OffscreenRendererTest, UnpreparedRendererRendersNothing)
{
    OffscreenRenderer renderer;
    EXPECT_FALSE(renderer.isPrepared());
    EXPECT_FALSE(renderer.render(MetalRenderer::empty(), true));
    EXPECT_FALSE(renderer.prepare(0, 10));
    ASSERT_TRUE(renderer.prepare(8, 8));
    EXPECT_FALSE(renderer.prepare(8, -1));
    EXPECT_TRUE(renderer.isPrepared());
    EXPECT_TRUE(renderer.render(MetalRenderer::empty(), true));
    renderer.reset();
    EXPECT_FALSE(renderer.render(MetalRenderer::empty(), true));
}

TEST(OffscreenRendererTest, PrepareWarmsSixBuffers)
{
    OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.prepare(16, 8));
    EXPECT_EQ(renderer.maxRetainedBufferCount(), 6);
    EXPECT_EQ(renderer.bufferPool()->freeCount(), 6);
    EXPECT_EQ(renderer.bufferPool()->allocatedCount(), 6);
    const auto result = renderer.render(solidRenderer(Qt::red), true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->pixelBuffer->width(), 16);
    EXPECT_EQ(result->pixelBuffer->height(), 8);
    EXPECT_TRUE(pixelMatches(result->pixelBuffer->toImage(), 15, 7, QColor(255, 0, 0), 0));
    EXPECT_EQ(renderer.bufferPool()->allocatedCount(), 6);
}

TEST(OffscreenRendererTest, AtMostSixFramesExistAtOnce)
{
    OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.prepare(4, 4));
    std::vector<OffscreenRenderResult> held;
    for (int i = 0; i < 6; ++i) {
        auto result = renderer.render(MetalRenderer::empty(), true);
        ASSERT_TRUE(result) << "frame " << i;
        held.push_back(std::move(*result));
    }
    EXPECT_FALSE(renderer.render(MetalRenderer::empty(), true));
    EXPECT_EQ(renderer.textureCache()->reusableTextureCount(), 0);
    held.pop_back();
    EXPECT_TRUE(renderer.render(MetalRenderer::empty(), true));
    EXPECT_EQ(renderer.bufferPool()->allocatedCount(), 6);
}

// When the pool refuses a buffer, the texture cache lets go of the textures it keeps for reuse and the buffer is
// asked for once more; a second refusal gives no frame.
TEST(OffscreenRendererTest, ExhaustedPoolFlushesTheTextureCacheAndTriesOnceMore)
{
    OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.prepare(4, 4));
    std::vector<std::shared_ptr<platform::gpu::PixelBuffer>> heldBuffers;
    for (int i = 0; i < 6; ++i) {
        auto result = renderer.render(MetalRenderer::empty(), true);
        ASSERT_TRUE(result) << "frame " << i;
        heldBuffers.push_back(result->pixelBuffer); // the texture view goes back to the cache
    }
    EXPECT_GE(renderer.textureCache()->reusableTextureCount(), 1);
    EXPECT_EQ(renderer.bufferPool()->lentCount(), 6);

    EXPECT_FALSE(renderer.render(MetalRenderer::empty(), true));
    EXPECT_EQ(renderer.textureCache()->reusableTextureCount(), 0);
    EXPECT_EQ(renderer.bufferPool()->lentCount(), 6);

    heldBuffers.pop_back();
    const auto afterRelease = renderer.render(solidRenderer(Qt::green), true);
    ASSERT_TRUE(afterRelease);
    EXPECT_TRUE(pixelMatches(afterRelease->pixelBuffer->toImage(), 1, 1, QColor(0, 255, 0), 0));
}

TEST(OffscreenRendererTest, FrameWithoutWaitingLandsWhenTheGpuFinishes)
{
    OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.prepare(4, 4));
    std::weak_ptr<MetalRenderer> weakRenderer;
    std::shared_ptr<platform::gpu::PixelBuffer> pixelBuffer;
    {
        auto blue = solidRenderer(Qt::blue);
        weakRenderer = blue;
        auto result = renderer.render(blue, false);
        ASSERT_TRUE(result);
        pixelBuffer = result->pixelBuffer;
    } // the caller drops the renderer and the texture at once; the frame keeps them
    EXPECT_FALSE(weakRenderer.expired());
    EXPECT_EQ(renderer.bufferPool()->lentCount(), 1);
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return weakRenderer.expired(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(pixelMatches(pixelBuffer->toImage(), 2, 2, QColor(0, 0, 255), 0));
    pixelBuffer.reset();
    EXPECT_EQ(renderer.bufferPool()->lentCount(), 0);
}

TEST(OffscreenRendererTest, RenderImageOfNothingIsTransparentBlack)
{
    const QImage image = OffscreenRenderer::renderImage(10, 6, MetalRenderer::empty());
    EXPECT_EQ(image.size(), QSize(10, 6));
    EXPECT_TRUE(pixelMatches(image, 0, 0, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 9, 5, QColor(0, 0, 0, 0), 0));
    try {
        OffscreenRenderer::renderImage(0, 6, MetalRenderer::empty());
        FAIL() << "rendering into no pixels succeeded";
    } catch (const OffscreenRendererException& e) {
        EXPECT_EQ(e.code(), OffscreenRendererError::prepareOffscreenRendererFailed);
    }
}
