#include "GlAccess.hpp"
#include "GpuTestSupport.hpp"

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/RenderPipelineState.hpp>
#include <platform/gpu/RenderThread.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <future>
#include <vector>

using namespace platform::gpu;
using platform::testing::pixelMatches;

namespace {

using gpu_test::opaqueBlue;
using gpu_test::opaqueRed;
using gpu_test::SolidVertex;

// One triangle covering the whole target.
std::vector<SolidVertex> coveringTriangle(std::uint32_t rgba)
{
    return { { -1, -1, rgba }, { 3, -1, rgba }, { -1, 3, rgba } };
}

using RenderThreadTest = gpu_test::GpuTest;

} // namespace

// Work runs on the render thread in its own context, sees what the GUI thread wrote before submitting, and
// completes its command buffers there by waiting on their fences.
TEST_F(RenderThreadTest, RendersWithTheFamilysObjectsAndCompletesItsOwnCommandBuffers)
{
    const auto pipeline = gpu_test::solidPipeline();
    const auto triangle = coveringTriangle(opaqueRed);
    const auto vertices = device->makeBuffer(triangle.data(), triangle.size() * sizeof(SolidVertex));
    RenderThread renderThread(device);
    EXPECT_FALSE(renderThread.isCurrent());

    // Written on the GUI thread just before the submit: the render thread's GPU must see blue, not red.
    const auto blue = coveringTriangle(opaqueBlue);
    vertices->write(0, blue.data(), blue.size() * sizeof(SolidVertex));

    std::promise<QImage> rendered;
    std::vector<std::string> events;
    renderThread.submit([&] {
        events.push_back(renderThread.isCurrent() && !isGuiThread() ? "on the render thread" : "elsewhere");
        const auto target = gpu_test::makeTexture(
            PixelFormat::rgba8Unorm, 8, 8, TextureUsage::renderTarget | TextureUsage::shaderRead);
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = LoadAction::clear;
        const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
        commandBuffer->addCompletedHandler([&](CommandBuffer&) {
            events.push_back(renderThread.isCurrent() ? "completed on the render thread" : "completed elsewhere");
        });
        {
            auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
            encoder->setRenderPipelineState(*pipeline);
            encoder->setVertexBuffer(*vertices, 0, 0);
            encoder->drawPrimitives(PrimitiveType::triangle, 0, 3);
        }
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        rendered.set_value(target->toImage());
    });
    const QImage image = rendered.get_future().get();
    EXPECT_TRUE(pixelMatches(image, 4, 4, QColor(0, 0, 255), 0));
    EXPECT_EQ(events, (std::vector<std::string> { "on the render thread", "completed on the render thread" }));
}

TEST_F(RenderThreadTest, WorkRunsInSubmissionOrderAndAllOfItBeforeTheThreadStops)
{
    std::vector<int> order;
    {
        RenderThread renderThread(device);
        for (int i = 0; i < 20; ++i) {
            renderThread.submit([&order, i] { order.push_back(i); });
        }
    }
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

// While the GUI thread is inside a GL scope (uploading the next frame's pictures, say), the render thread's GL
// calls wait for it: the software driver crashes when one context fills a texture while another draws.
TEST_F(RenderThreadTest, GlCallsOfTheRenderThreadWaitForTheGuiThreadsScope)
{
    RenderThread renderThread(device);
    std::promise<void> started;
    std::promise<void> finished;
    auto finishedFuture = finished.get_future();
    {
        const Device::ContextScope scope(*device);
        renderThread.submit([&] {
            started.set_value();
            const auto buffer = device->makeBuffer(64); // a GL call through the layer
            finished.set_value();
        });
        started.get_future().wait();
        // Time for the render thread to get through, if nothing held it back.
        EXPECT_EQ(finishedFuture.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    }
    EXPECT_EQ(finishedFuture.wait_for(std::chrono::minutes(1)), std::future_status::ready);
}
