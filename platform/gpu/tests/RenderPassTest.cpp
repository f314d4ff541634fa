#include "GpuTestSupport.hpp"

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/RenderPipelineState.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <vector>

using namespace platform::gpu;
using platform::testing::pixelMatches;

namespace {

using gpu_test::opaqueBlue;
using gpu_test::opaqueRed;
using gpu_test::solidPipeline;
using gpu_test::SolidVertex;

class RenderPassTest : public gpu_test::GpuTest {
protected:
    std::shared_ptr<Buffer> vertices(const std::vector<SolidVertex>& list)
    {
        return device->makeBuffer(list.data(), list.size() * sizeof(SolidVertex));
    }

    // Renders `draw` into a cleared target of the given sample count and returns the (resolved) image.
    QImage render(int sampleCount, const std::function<void(RenderCommandEncoder&)>& draw, int size = 8)
    {
        RenderPassDescriptor pass;
        const auto result = gpu_test::makeTexture(
            PixelFormat::bgra8Unorm, size, size, TextureUsage::renderTarget | TextureUsage::shaderRead);
        if (sampleCount > 1) {
            pass.colorAttachment.texture
                = gpu_test::makeTexture(PixelFormat::bgra8Unorm, size, size, TextureUsage::renderTarget, sampleCount);
            pass.colorAttachment.resolveTexture = result;
            pass.colorAttachment.storeAction = StoreAction::multisampleResolve;
        } else {
            pass.colorAttachment.texture = result;
        }
        pass.colorAttachment.loadAction = LoadAction::clear;
        const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        EXPECT_TRUE(encoder);
        draw(*encoder);
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        return result->toImage();
    }

    void drawTriangles(RenderCommandEncoder& encoder, const std::vector<SolidVertex>& list, int sampleCount = 1)
    {
        const auto pipeline = solidPipeline(sampleCount);
        const auto buffer = vertices(list);
        encoder.setRenderPipelineState(*pipeline);
        encoder.setVertexBuffer(*buffer, 0, 0);
        encoder.drawPrimitives(PrimitiveType::triangle, 0, static_cast<int>(list.size()));
    }
};

std::vector<SolidVertex> rectangle(float left, float top, float right, float bottom, std::uint32_t rgba)
{
    return { { left, top, rgba }, { right, top, rgba }, { right, bottom, rgba }, { right, bottom, rgba },
        { left, bottom, rgba }, { left, top, rgba } };
}

} // namespace

TEST_F(RenderPassTest, ClearFillsTheTargetWithTheClearColour)
{
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = gpu_test::makeTexture(PixelFormat::rgba8Unorm, 4, 4, TextureUsage::renderTarget);
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.clearColor = { 0, 1, 0, 1 };
    const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
    EXPECT_TRUE(pixelMatches(pass.colorAttachment.texture->toImage(), 3, 3, QColor(0, 255, 0), 0));
}

TEST_F(RenderPassTest, ClipSpaceTopLandsInTextureRowZero)
{
    const QImage image
        = render(1, [&](RenderCommandEncoder& e) { drawTriangles(e, rectangle(-1, 1, 1, 0, opaqueRed)); });
    EXPECT_TRUE(pixelMatches(image, 4, 0, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 4, 3, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 4, 4, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 4, 7, QColor(0, 0, 0, 0), 0));
}

TEST_F(RenderPassTest, ScissorRectIsMeasuredFromTheTopLeft)
{
    const QImage image = render(1, [&](RenderCommandEncoder& e) {
        e.setScissorRect({ 0, 0, 4, 2 });
        drawTriangles(e, rectangle(-1, 1, 1, -1, opaqueBlue));
    });
    EXPECT_TRUE(pixelMatches(image, 0, 0, QColor(0, 0, 255), 0));
    EXPECT_TRUE(pixelMatches(image, 3, 1, QColor(0, 0, 255), 0));
    EXPECT_TRUE(pixelMatches(image, 4, 0, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 0, 2, QColor(0, 0, 0, 0), 0));
}

TEST_F(RenderPassTest, MultisampledEdgesAreSmootherThanSingleSampled)
{
    const std::vector<SolidVertex> diagonal = { { -1, 1, opaqueRed }, { 1, 1, opaqueRed }, { -1, -1, opaqueRed } };
    const auto partialAlphaCount = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                count += (alpha > 0 && alpha < 255) ? 1 : 0;
            }
        }
        return count;
    };
    const QImage single = render(
        1, [&](RenderCommandEncoder& e) { drawTriangles(e, diagonal, 1); }, 16);
    const QImage multi = render(
        4, [&](RenderCommandEncoder& e) { drawTriangles(e, diagonal, 4); }, 16);
    EXPECT_EQ(partialAlphaCount(single), 0);
    EXPECT_GE(partialAlphaCount(multi), 8);
    EXPECT_TRUE(pixelMatches(multi, 0, 0, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(multi, 15, 15, QColor(0, 0, 0, 0), 0));
}

TEST_F(RenderPassTest, IndexedDrawAndLoadActionLoadKeepEarlierContent)
{
    const auto target = gpu_test::makeTexture(PixelFormat::rgba8Unorm, 8, 8, TextureUsage::renderTarget);
    const std::vector<SolidVertex> left
        = { { -1, 1, opaqueRed }, { 0, 1, opaqueRed }, { 0, -1, opaqueRed }, { -1, -1, opaqueRed } };
    const std::uint16_t indices[6] = { 0, 1, 2, 2, 3, 0 };
    const auto indexBuffer = device->makeBuffer(indices, sizeof indices);
    const auto queue = device->makeCommandQueue();

    RenderPassDescriptor clearPass;
    clearPass.colorAttachment.texture = target;
    clearPass.colorAttachment.loadAction = LoadAction::clear;
    clearPass.colorAttachment.clearColor = { 0, 0, 1, 1 };
    queue->makeCommandBuffer()->makeRenderCommandEncoder(clearPass)->endEncoding();

    RenderPassDescriptor drawPass = clearPass;
    drawPass.colorAttachment.loadAction = LoadAction::load;
    auto encoder = queue->makeCommandBuffer()->makeRenderCommandEncoder(drawPass);
    const auto pipeline = solidPipeline(1);
    const auto buffer = vertices(left);
    encoder->setRenderPipelineState(*pipeline);
    encoder->setVertexBuffer(*buffer, 0, 0);
    encoder->drawIndexedPrimitives(PrimitiveType::triangle, 6, IndexType::uint16, *indexBuffer, 0);
    encoder->endEncoding();

    const QImage image = target->toImage();
    EXPECT_TRUE(pixelMatches(image, 1, 1, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 6, 6, QColor(0, 0, 255), 0));
}

TEST_F(RenderPassTest, PassesThatCannotBeSetUpGiveNoEncoder)
{
    const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    EXPECT_FALSE(commandBuffer->makeRenderCommandEncoder(RenderPassDescriptor {}));

    RenderPassDescriptor mismatched;
    mismatched.colorAttachment.texture
        = gpu_test::makeTexture(PixelFormat::bgra8Unorm, 8, 8, TextureUsage::renderTarget, 4);
    mismatched.colorAttachment.resolveTexture
        = gpu_test::makeTexture(PixelFormat::bgra8Unorm, 8, 9, TextureUsage::renderTarget);
    mismatched.colorAttachment.storeAction = StoreAction::multisampleResolve;
    EXPECT_FALSE(commandBuffer->makeRenderCommandEncoder(mismatched));
}

TEST_F(RenderPassTest, PipelineSampleCountMustMatchTheTarget)
{
    render(
        4, [&](RenderCommandEncoder& e) { EXPECT_THROW(e.setRenderPipelineState(*solidPipeline(1)), GpuException); });
}

TEST_F(RenderPassTest, TexturedQuadSamplesTheTopRowAtTheTop)
{
    QImage source(2, 2, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    source.setPixelColor(0, 0, QColor(255, 0, 0));
    const auto texture = Texture::fromImage(device, source);
    const float positions[] = { 1, -1, 0, 1, -1, -1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, -1, -1, 0, 1, -1, 1, 0, 1 };
    const float coords[] = { 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0 };
    const float tint[4] = { 1, 1, 1, 1 };
    const auto positionBuffer = device->makeBuffer(positions, sizeof positions);
    const auto coordBuffer = device->makeBuffer(coords, sizeof coords);
    const auto tintBuffer = device->makeBuffer(tint, sizeof tint);

    const ShaderLibrary library = gpu_test::testLibrary();
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library.function("quadVertex");
    descriptor.fragmentFunction = library.function("quadFragment");
    descriptor.vertexAttributes = { { 0, 0, VertexFormat::float4, 0 }, { 1, 1, VertexFormat::float2, 0 } };
    descriptor.vertexBufferLayouts = { { 0, 16 }, { 1, 8 } };
    const auto pipeline = device->makeRenderPipelineState(descriptor);

    const QImage image = render(1, [&](RenderCommandEncoder& e) {
        e.setRenderPipelineState(*pipeline);
        e.setVertexBuffer(*positionBuffer, 0, 0);
        e.setVertexBuffer(*coordBuffer, 0, 1);
        e.setFragmentBuffer(*tintBuffer, 0, 0);
        e.setFragmentTexture(texture.get(), 0);
        e.drawPrimitives(PrimitiveType::triangle, 0, 6);
    });
    EXPECT_TRUE(pixelMatches(image, 0, 0, QColor(255, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 7, 7, QColor(0, 0, 255), 0));
}
