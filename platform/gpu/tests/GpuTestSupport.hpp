#pragma once

#include <platform/gpu/Device.hpp>
#include <platform/gpu/RenderPipelineState.hpp>
#include <platform/gpu/ShaderLibrary.hpp>
#include <platform/gpu/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace gpu_test {

// A library of small programs for exercising the layer: a solid-colour triangle list, a textured quad and an
// inverting kernel.
platform::gpu::ShaderLibrary testLibrary();

// A corner of a triangle of the solid-colour program.
struct SolidVertex {
    float x;
    float y;
    std::uint32_t rgba; // red in the lowest byte
};

constexpr std::uint32_t opaqueRed = 0xff0000ffu;
constexpr std::uint32_t opaqueBlue = 0xffff0000u;

// The solid-colour program reading SolidVertex records from vertex buffer 0.
std::shared_ptr<platform::gpu::RenderPipelineState> solidPipeline(int sampleCount = 1);

std::shared_ptr<platform::gpu::Texture> makeTexture(
    platform::gpu::PixelFormat format, int width, int height, unsigned usage, int sampleCount = 1);

// Generous, so that a loaded machine does not fail a wait; tests assert no time bounds.
constexpr int waitLimitMilliseconds = 30'000;

// Runs the event loop until `done` holds or the wait limit passes.
bool processEventsUntil(const std::function<bool()>& done);

class GpuTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::gpu::Device> device = platform::gpu::Device::systemDefault();
};

} // namespace gpu_test
