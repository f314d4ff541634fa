#include "GpuTestSupport.hpp"

#include <platform/gpu/Application.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace gpu_test {
namespace {

const platform::testing::BeforeGuiApplication prepareGpu(&platform::gpu::prepareApplication);

const char* const solidVertex = R"(#version 430 core
layout(location = 0) in vec2 position;
layout(location = 1) in uint rgba;
layout(location = 15) uniform float targetYScale;
out vec4 colour;
void main()
{
    colour = unpackUnorm4x8(rgba);
    gl_Position = vec4(position.x, position.y * targetYScale, 0.0, 1.0);
}
)";

const char* const solidFragment = R"(#version 430 core
in vec4 colour;
out vec4 result;
void main() { result = vec4(colour.rgb * colour.a, colour.a); }
)";

const char* const quadVertex = R"(#version 430 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoord;
layout(location = 15) uniform float targetYScale;
out vec2 uv;
void main()
{
    uv = texCoord;
    gl_Position = vec4(position.x, position.y * targetYScale, position.zw);
}
)";

const char* const quadFragment = R"(#version 430 core
layout(binding = 0) uniform sampler2D source;
layout(std140, binding = 8) uniform Tint { vec4 tint; };
in vec2 uv;
out vec4 result;
void main() { result = texture(source, uv) * tint; }
)";

const char* const invertKernel = R"(#version 430 core
layout(local_size_x = 16, local_size_y = 16) in;
layout(binding = 0, r8) uniform image2D target;
void main()
{
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(target)))) return;
    imageStore(target, p, vec4(1.0 - imageLoad(target, p).r));
}
)";

} // namespace

platform::gpu::ShaderLibrary testLibrary()
{
    using platform::gpu::ShaderStage;
    return platform::gpu::ShaderLibrary({
        { "solidVertex", ShaderStage::vertex, solidVertex },
        { "solidFragment", ShaderStage::fragment, solidFragment },
        { "quadVertex", ShaderStage::vertex, quadVertex },
        { "quadFragment", ShaderStage::fragment, quadFragment },
        { "invertKernel", ShaderStage::kernel, invertKernel },
    });
}

std::shared_ptr<platform::gpu::RenderPipelineState> solidPipeline(int sampleCount)
{
    using namespace platform::gpu;
    const ShaderLibrary library = testLibrary();
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library.function("solidVertex");
    descriptor.fragmentFunction = library.function("solidFragment");
    descriptor.sampleCount = sampleCount;
    descriptor.vertexAttributes = { { 0, 0, VertexFormat::float2, 0 }, { 1, 0, VertexFormat::uint1, 8 } };
    descriptor.vertexBufferLayouts = { { 0, sizeof(SolidVertex) } };
    return Device::systemDefault()->makeRenderPipelineState(descriptor);
}

std::shared_ptr<platform::gpu::Texture> makeTexture(
    platform::gpu::PixelFormat format, int width, int height, unsigned usage, int sampleCount)
{
    platform::gpu::TextureDescriptor descriptor;
    descriptor.textureType
        = sampleCount > 1 ? platform::gpu::TextureType::type2DMultisample : platform::gpu::TextureType::type2D;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.sampleCount = sampleCount;
    descriptor.usage = usage;
    return platform::gpu::Device::systemDefault()->makeTexture(descriptor);
}

bool processEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(waitLimitMilliseconds)) {
            return false;
        }
        // Blocks until an event comes (completions arrive as events), or the timer looks at `done` again.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace gpu_test
