// Pixel tests of the plain coloured-vertex program and the text program, read back from the offscreen renderer.
#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace metal_globals;
using platform::testing::pixelMatches;

TEST(PlainAndTextProgramsTest, RectangleOfColouredVerticesThroughTheIndexBuffer)
{
    MetalGlobals& globals = MetalGlobals::shared();
    const std::uint32_t red = Vertex::packColor(255, 0, 0, 255);
    const std::uint32_t halfBlue = Vertex::packColor(0, 0, 255, 128);
    // Left half opaque red, then a translucent blue rectangle over the top half, in clip space.
    const Vertex left[4] = { { -1, 1, red }, { 0, 1, red }, { 0, -1, red }, { -1, -1, red } };
    const Vertex top[4] = { { -1, 1, halfBlue }, { 1, 1, halfBlue }, { 1, 0, halfBlue }, { -1, 0, halfBlue } };
    const auto leftBuffer = globals.device()->makeBuffer(left, sizeof left);
    const auto topBuffer = globals.device()->makeBuffer(top, sizeof top);
    const auto renderer = std::make_shared<MetalRenderer>([&](platform::gpu::RenderCommandEncoder& encoder) {
        encoder.setRenderPipelineState(*globals.plainPipelineState(encoder.sampleCount()));
        encoder.setVertexBuffer(*globals.identityUniformsBuffer(), 0, 1);
        for (const auto& buffer : { leftBuffer, topBuffer }) {
            encoder.setVertexBuffer(*buffer, 0, 0);
            encoder.drawIndexedPrimitives(platform::gpu::PrimitiveType::triangle, 6, platform::gpu::IndexType::uint16,
                *globals.rectangleFillIndexBuffer(), 0);
        }
    });
    const QImage image = OffscreenRenderer::renderImage(32, 32, renderer);
    EXPECT_TRUE(pixelMatches(image, 8, 24, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 24, 24, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 8, 8, QColor(127, 0, 128, 255), 2));
    EXPECT_TRUE(pixelMatches(image, 24, 8, QColor(0, 0, 255, 128), 2));
}

TEST(PlainAndTextProgramsTest, GlyphQuadTakesTheForegroundColourInsideTheOutline)
{
    MetalGlobals& globals = MetalGlobals::shared();
    // A distance-field atlas: inside (1) on its left half, outside (0) on its right half.
    std::vector<std::uint8_t> atlasBytes(16 * 16, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            atlasBytes[static_cast<std::size_t>(y * 16 + x)] = 255;
        }
    }
    platform::gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = platform::gpu::PixelFormat::r8Unorm;
    descriptor.width = 16;
    descriptor.height = 16;
    const auto atlas = globals.device()->makeTexture(descriptor);
    atlas->replaceRegion(atlasBytes.data(), 16);

    const MTVertex corners[4] = { { { -1, 1, 0, 1 }, { 0, 0 } }, { { 1, 1, 0, 1 }, { 1, 0 } },
        { { 1, -1, 0, 1 }, { 1, 1 } }, { { -1, -1, 0, 1 }, { 0, 1 } } };
    const MTUniforms uniforms(matrixFromAffineTransform(QTransform()), { 0, 1, 0, 1 }, 1.0f);
    const auto vertexBuffer = globals.device()->makeBuffer(corners, sizeof corners);
    auto uniformBuffer = globals.textUniformsBufferCache()->nextBuffer();
    uniformBuffer->buffer()->write(uniforms);
    const auto renderer = std::make_shared<MetalRenderer>(
        [&](platform::gpu::RenderCommandEncoder& encoder) {
            encoder.setRenderPipelineState(*globals.textPipelineState(encoder.sampleCount()));
            encoder.setVertexBuffer(*vertexBuffer, 0, 0);
            encoder.setVertexBuffer(*uniformBuffer->buffer(), 0, 1);
            encoder.setFragmentBuffer(*uniformBuffer->buffer(), 0, 0);
            encoder.setFragmentTexture(atlas.get(), 0);
            encoder.setFragmentSamplerState(*globals.textSamplerState(), 0);
            encoder.drawIndexedPrimitives(platform::gpu::PrimitiveType::triangle, 6, platform::gpu::IndexType::uint16,
                *globals.rectangleFillIndexBuffer(), 0);
        },
        MetalRenderer::ComputeBlock {}, nullptr, std::vector<std::shared_ptr<RecyclableBuffer>> { uniformBuffer });
    const QImage image = OffscreenRenderer::renderImage(32, 32, renderer);
    EXPECT_EQ(qGreen(image.pixel(4, 16)), 255);
    EXPECT_EQ(qAlpha(image.pixel(4, 16)), 255);
    EXPECT_EQ(qAlpha(image.pixel(28, 16)), 0);
}
