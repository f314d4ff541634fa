#include "GpuTestSupport.hpp"

#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/GpuError.hpp>

#include <QThread>

#include <vector>

using namespace platform::gpu;
using gpu_test::GpuTest;

TEST_F(GpuTest, CompletedHandlersRunOnceOnTheGuiThreadAfterTheFence)
{
    const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    std::vector<std::string> order;
    bool onGuiThread = false;
    commandBuffer->addCompletionWork([&] { order.push_back("work"); });
    commandBuffer->addCompletedHandler([&](CommandBuffer& completed) {
        order.push_back("handler");
        onGuiThread = isGuiThread();
        EXPECT_EQ(completed.status(), CommandBufferStatus::completed);
    });
    EXPECT_EQ(commandBuffer->status(), CommandBufferStatus::notEnqueued);
    commandBuffer->commit();
    EXPECT_EQ(commandBuffer->status(), CommandBufferStatus::committed);
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(gpu_test::processEventsUntil([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string> { "work", "handler" }));
    EXPECT_TRUE(onGuiThread);

    commandBuffer->waitUntilCompleted();
    EXPECT_TRUE(gpu_test::processEventsUntil([&] { return !device->hasPendingCompletions(); }));
    EXPECT_EQ(order.size(), 2u);
    EXPECT_THROW(commandBuffer->commit(), GpuException);
}

TEST_F(GpuTest, WaitUntilCompletedRunsTheCompletionBeforeReturning)
{
    const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    int handled = 0;
    commandBuffer->addCompletedHandler([&](CommandBuffer&) { ++handled; });
    EXPECT_THROW(commandBuffer->waitUntilCompleted(), GpuException);
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(commandBuffer->status(), CommandBufferStatus::completed);
    EXPECT_TRUE(gpu_test::processEventsUntil([&] { return !device->hasPendingCompletions(); }));
    EXPECT_EQ(handled, 1);
}
