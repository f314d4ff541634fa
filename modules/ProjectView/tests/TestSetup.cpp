#include <platform/gpu/Application.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>

namespace {
const platform::testing::BeforeGuiApplication prepareGpu(&platform::gpu::prepareApplication);
} // namespace
