#include "platform/gpu/RenderPipelineState.hpp"

#include "GlAccess.hpp"

#include "ProgramBuilder.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/GpuError.hpp"

#include <QOpenGLFunctions_4_3_Core>

#include <algorithm>

namespace platform::gpu {

std::shared_ptr<RenderPipelineState> RenderPipelineState::create(
    std::shared_ptr<Device> device, const RenderPipelineDescriptor& descriptor)
{
    if (!descriptor.vertexFunction || !descriptor.fragmentFunction
        || descriptor.vertexFunction->stage != ShaderStage::vertex
        || descriptor.fragmentFunction->stage != ShaderStage::fragment) {
        throw GpuException(GpuError::invalidArgument, "a render pipeline needs a vertex and a fragment function");
    }
    const Device::ContextScope scope(*device);
    const GLuint program = buildProgram(scope.gl(), { &*descriptor.vertexFunction, &*descriptor.fragmentFunction });
    std::shared_ptr<RenderPipelineState> pipeline(new RenderPipelineState(std::move(device), descriptor, program));
    pipeline->readsAnalyticEdgeTargetSize_
        = scope.gl().glGetUniformLocation(program, "analyticEdgeTargetSize") == analyticEdgeTargetSizeLocation;
    return pipeline;
}

RenderPipelineState::RenderPipelineState(
    std::shared_ptr<Device> device, RenderPipelineDescriptor descriptor, GLuint program)
    : device_(std::move(device))
    , descriptor_(std::move(descriptor))
    , program_(program)
{
}

RenderPipelineState::~RenderPipelineState()
{
    GlAccess::release(*device_, [program = program_](GlFunctions& gl) { gl.glDeleteProgram(program); });
}

bool RenderPipelineState::usesVertexBufferForAttributes(int index) const
{
    return std::any_of(descriptor_.vertexBufferLayouts.begin(), descriptor_.vertexBufferLayouts.end(),
        [&](const VertexBufferLayout& layout) { return layout.bufferIndex == index; });
}

} // namespace platform::gpu
