#include "GpuTestSupport.hpp"

#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/PixelBufferPool.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <algorithm>
#include <cstring>

using namespace platform::gpu;
using gpu_test::GpuTest;

TEST(PixelBufferPoolTest, LendsLastReturnedFirstAndHonoursTheThreshold)
{
    PixelBufferPool pool(10, 4, PixelBufferFormat::bgra32, 2);
    auto a = pool.createPixelBuffer().buffer;
    auto b = pool.createPixelBuffer().buffer;
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->bytesPerRow(), 48); // 40 bytes padded to 16
    EXPECT_EQ(pool.lentCount(), 2);
    EXPECT_EQ(pool.createPixelBuffer(2).status, PixelBufferPoolStatus::wouldExceedAllocationThreshold);

    const PixelBuffer* aAddress = a.get();
    const PixelBuffer* bAddress = b.get();
    a.reset();
    b.reset();
    EXPECT_EQ(pool.freeCount(), 2);
    const auto first = pool.createPixelBuffer(2).buffer;
    const auto second = pool.createPixelBuffer(2).buffer;
    EXPECT_EQ(first.get(), bAddress);
    EXPECT_EQ(second.get(), aAddress);
    EXPECT_EQ(pool.allocatedCount(), 2);
}

TEST(PixelBufferPoolTest, NewBuffersAreZeroedWhateverTheirSize)
{
    // Small blocks, and frame-sized ones laid out for huge pages (from just under 2 MiB to 1080p).
    const struct {
        int width;
        int height;
        PixelBufferFormat format;
    } cases[] = { { 3, 2, PixelBufferFormat::bgra32 }, { 2047, 1024, PixelBufferFormat::oneComponent8 },
        { 1920, 1080, PixelBufferFormat::bgra32 } };
    for (const auto& size : cases) {
        const auto buffer = PixelBuffer::create(size.width, size.height, size.format);
        ASSERT_EQ(buffer->dataSize(), static_cast<std::size_t>(buffer->bytesPerRow()) * size.height);
        const std::byte* bytes = buffer->baseAddress();
        EXPECT_TRUE(
            std::all_of(bytes, bytes + buffer->dataSize(), [](std::byte value) { return value == std::byte {}; }))
            << size.width << "x" << size.height;
        buffer->baseAddress()[buffer->dataSize() - 1] = std::byte { 1 };
    }
}

TEST(PixelBufferPoolTest, BuffersOutliveTheirPool)
{
    std::shared_ptr<PixelBuffer> kept;
    {
        PixelBufferPool pool(4, 4, PixelBufferFormat::oneComponent8, 1, 1);
        kept = pool.createPixelBuffer().buffer;
    }
    kept->baseAddress()[0] = std::byte { 7 };
    kept.reset(); // freed, not returned to a pool that is gone
}

TEST_F(GpuTest, TextureViewsUploadReadBackAndAreReused)
{
    const auto cache = TextureCache::create(device, TextureUsage::shaderRead | TextureUsage::renderTarget);
    auto source = PixelBuffer::create(3, 2, PixelBufferFormat::bgra32);
    const std::uint8_t greenBgra[4] = { 0, 255, 0, 255 };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::memcpy(source->baseAddress() + y * source->bytesPerRow() + x * 4, greenBgra, 4);
        }
    }
    auto made = cache->makeTexture(source, PixelFormat::bgra8Unorm, 3, 2, 0);
    ASSERT_EQ(made.status, TextureCacheStatus::success);
    EXPECT_EQ(made.texture->texture()->toImage().pixelColor(2, 1), QColor(0, 255, 0));

    EXPECT_EQ(cache->makeTexture(source, PixelFormat::r8Unorm, 3, 2, 0).status, TextureCacheStatus::invalidArgument);
    EXPECT_EQ(cache->makeTexture(source, PixelFormat::bgra8Unorm, 3, 3, 0).status, TextureCacheStatus::invalidArgument);
    EXPECT_EQ(cache->makeTexture(source, PixelFormat::bgra8Unorm, 3, 2, 1).status, TextureCacheStatus::invalidArgument);

    // Read back a cleared render target into a second pixel buffer.
    auto target = PixelBuffer::create(3, 2, PixelBufferFormat::bgra32);
    auto view = cache->makeTexture(target, PixelFormat::bgra8Unorm, 3, 2, 0).texture;
    {
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = view->texture();
        pass.colorAttachment.loadAction = LoadAction::clear;
        pass.colorAttachment.clearColor = { 1, 0, 0, 1 };
        const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
        commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
        view->encodeReadback(*commandBuffer);
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }
    EXPECT_EQ(target->toImage().pixelColor(1, 1), QColor(255, 0, 0));

    const Texture* reusedTexture = view->texture().get();
    view.reset();
    EXPECT_EQ(cache->reusableTextureCount(), 1);
    EXPECT_EQ(cache->makeTexture(target, PixelFormat::bgra8Unorm, 3, 2, 0).texture->texture().get(), reusedTexture);
    cache->flush();
    EXPECT_EQ(cache->reusableTextureCount(), 0);
}

TEST_F(GpuTest, ATextureStillHeldByAFrameInFlightIsNotFilledAgain)
{
    const auto cache = TextureCache::create(device, TextureUsage::shaderRead);
    const auto filled = [](std::uint8_t green) {
        auto buffer = PixelBuffer::create(2, 2, PixelBufferFormat::bgra32);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const std::uint8_t bgra[4] = { 0, green, 0, 255 };
                std::memcpy(buffer->baseAddress() + y * buffer->bytesPerRow() + x * 4, bgra, 4);
            }
        }
        return buffer;
    };
    // A renderer keeps the first frame's texture after the worker has moved on to the next frame.
    auto first = cache->makeTexture(filled(100), PixelFormat::bgra8Unorm, 2, 2, 0).texture;
    std::shared_ptr<Texture> inFlight = first->texture();
    first.reset();
    const auto second = cache->makeTexture(filled(200), PixelFormat::bgra8Unorm, 2, 2, 0).texture;
    EXPECT_NE(second->texture(), inFlight);
    EXPECT_EQ(inFlight->toImage().pixelColor(1, 1), QColor(0, 100, 0));

    // Once the frame is done, the texture is reused.
    const Texture* released = inFlight.get();
    inFlight.reset();
    const auto third = cache->makeTexture(filled(50), PixelFormat::bgra8Unorm, 2, 2, 0).texture;
    EXPECT_EQ(third->texture().get(), released);
    EXPECT_EQ(third->texture()->toImage().pixelColor(1, 1), QColor(0, 50, 0));
}

TEST_F(GpuTest, PlayedFramesReuseReleasedTexturesOfTheirSizeAndFormatOnly)
{
    // A player's frames: each a new buffer, as a decoder hands them out.
    const auto cache = TextureCache::create(device, TextureUsage::shaderRead);
    const auto frame = [&](int width, int height, PixelFormat format) {
        return cache->makeSharedTexture(PixelBuffer::create(width, height, PixelBufferFormat::bgra32), format).texture;
    };
    auto shown = frame(4, 2, PixelFormat::bgra8Unorm);
    ASSERT_TRUE(shown);
    const Texture* heldTexture = shown->texture().get();
    const auto next = frame(4, 2, PixelFormat::bgra8Unorm);
    EXPECT_NE(next->texture().get(), heldTexture) << "a texture still held is never handed out";

    struct Case {
        const char* name;
        int width;
        int height;
        PixelFormat format;
        bool reused;
    };
    for (const Case& each : { Case { "same size and format", 4, 2, PixelFormat::bgra8Unorm, true },
             Case { "other width", 2, 2, PixelFormat::bgra8Unorm, false },
             Case { "other height", 4, 4, PixelFormat::bgra8Unorm, false },
             Case { "other format", 4, 2, PixelFormat::rgba8Unorm, false } }) {
        SCOPED_TRACE(each.name);
        auto released = frame(4, 2, PixelFormat::bgra8Unorm);
        const Texture* releasedTexture = released->texture().get();
        released.reset();
        const auto made = frame(each.width, each.height, each.format);
        EXPECT_EQ(made->texture().get() == releasedTexture, each.reused);
        EXPECT_NE(made->texture().get(), heldTexture);
        cache->flush();
    }
}

TEST_F(GpuTest, ASharedTextureIsUploadedOnceWhileItsViewLives)
{
    const auto cache = TextureCache::create(device, TextureUsage::shaderRead);
    auto frame = PixelBuffer::create(2, 2, PixelBufferFormat::bgra32);
    std::memset(frame->baseAddress(), 0x40, frame->dataSize());
    auto first = cache->makeSharedTexture(frame, PixelFormat::bgra8Unorm).texture;
    ASSERT_TRUE(first);
    auto second = cache->makeSharedTexture(frame, PixelFormat::bgra8Unorm).texture;
    EXPECT_EQ(second, first);
    EXPECT_NE(cache->makeSharedTexture(frame, PixelFormat::rgba8Unorm).texture, first);
    EXPECT_NE(cache->makeSharedTexture(PixelBuffer::create(2, 2, PixelBufferFormat::bgra32), PixelFormat::bgra8Unorm).texture,
        first);

    // Once every view is gone the buffer's bytes are uploaded again.
    first.reset();
    const std::weak_ptr<PixelBufferTexture> old = second;
    second.reset();
    EXPECT_TRUE(old.expired());
    for (int pixel = 0; pixel < 4; ++pixel) {
        const std::uint8_t grey[4] = { 0x80, 0x80, 0x80, 0xFF };
        std::memcpy(frame->baseAddress() + pixel / 2 * frame->bytesPerRow() + pixel % 2 * 4, grey, 4);
    }
    const auto again = cache->makeSharedTexture(frame, PixelFormat::bgra8Unorm).texture;
    EXPECT_EQ(again->texture()->toImage().pixelColor(1, 1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(cache->makeSharedTexture(nullptr, PixelFormat::bgra8Unorm).status, TextureCacheStatus::invalidArgument);
}

TEST_F(GpuTest, PooledBufferStaysLentUntilTheGpuHasFinishedWithIt)
{
    PixelBufferPool pool(4, 4, PixelBufferFormat::bgra32, 1);
    const auto cache = TextureCache::create(device, TextureUsage::renderTarget);
    const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    {
        auto view = cache->makeTexture(pool.createPixelBuffer().buffer, PixelFormat::bgra8Unorm, 4, 4, 0).texture;
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = view->texture();
        pass.colorAttachment.loadAction = LoadAction::clear;
        commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
        view->encodeReadback(*commandBuffer);
        commandBuffer->commit();
    } // the caller lets go at once
    EXPECT_EQ(pool.lentCount(), 1);
    ASSERT_TRUE(
        gpu_test::processEventsUntil([&] { return commandBuffer->status() == CommandBufferStatus::completed; }));
    EXPECT_EQ(pool.lentCount(), 0);
    EXPECT_EQ(pool.freeCount(), 1);
}
