#pragma once

#include <platform/gpu/Device.hpp>
#include <platform/gpu/ShaderLibrary.hpp>
#include <platform/gpu/Texture.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gpu_test {

// A library of small programs for exercising the layer: a solid-colour triangle list, a textured quad and an
// inverting kernel.
platform::gpu::ShaderLibrary testLibrary();

std::shared_ptr<platform::gpu::Texture> makeTexture(
    platform::gpu::PixelFormat format, int width, int height, unsigned usage, int sampleCount = 1);

// Runs the event loop until `done` holds or two seconds pass.
bool processEventsUntil(const std::function<bool()>& done);

class GpuTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::gpu::Device> device = platform::gpu::Device::systemDefault();
};

} // namespace gpu_test
