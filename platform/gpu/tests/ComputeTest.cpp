#include "GpuTestSupport.hpp"

#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/ComputeCommandEncoder.hpp>
#include <platform/gpu/ComputePipelineState.hpp>
#include <platform/gpu/GpuError.hpp>

#include <vector>

using namespace platform::gpu;
using gpu_test::GpuTest;

TEST_F(GpuTest, KernelWritesEveryPixelOfATextureThatIsNotAMultipleOfTheGroup)
{
    const int width = 20;
    const int height = 3;
    std::vector<std::uint8_t> bytes(width * height);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 4);
    }
    const auto texture = gpu_test::makeTexture(
        PixelFormat::r8Unorm, width, height, TextureUsage::shaderRead | TextureUsage::shaderWrite);
    texture->replaceRegion(bytes.data(), width);
    const auto kernel = device->makeComputePipelineState(*gpu_test::testLibrary().function("invertKernel"));

    const auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    auto encoder = commandBuffer->makeComputeCommandEncoder();
    encoder->setComputePipelineState(*kernel);
    encoder->setTexture(*texture, 0);
    EXPECT_THROW(encoder->dispatchThreadgroups({ 2, 1, 1 }, { 8, 8, 1 }), GpuException);
    encoder->dispatchThreadgroups({ (width + 15) / 16, (height + 15) / 16, 1 }, { 16, 16, 1 });
    encoder->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();

    std::vector<std::uint8_t> result(bytes.size());
    texture->getBytes(result.data(), width);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(result[i], 255 - bytes[i]) << "pixel " << i;
    }
}
