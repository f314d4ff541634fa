#include "platform/gpu/ComputePipelineState.hpp"

#include "GlAccess.hpp"

#include "ProgramBuilder.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/GpuError.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {

std::shared_ptr<ComputePipelineState> ComputePipelineState::create(
    std::shared_ptr<Device> device, const ShaderFunction& function)
{
    if (function.stage != ShaderStage::kernel) {
        throw GpuException(GpuError::invalidArgument, function.name + " is not a kernel function");
    }
    const Device::ContextScope scope(*device);
    const GLuint program = buildProgram(scope.gl(), { &function });
    GLint size[3] = { 1, 1, 1 };
    scope.gl().glGetProgramiv(program, GL_COMPUTE_WORK_GROUP_SIZE, size);
    return std::shared_ptr<ComputePipelineState>(
        new ComputePipelineState(std::move(device), function.name, program, { size[0], size[1], size[2] }));
}

ComputePipelineState::ComputePipelineState(
    std::shared_ptr<Device> device, std::string functionName, GLuint program, std::array<int, 3> localSize)
    : device_(std::move(device))
    , functionName_(std::move(functionName))
    , program_(program)
    , localSize_(localSize)
{
}

ComputePipelineState::~ComputePipelineState()
{
    GlAccess::release(*device_, [program = program_](GlFunctions& gl) { gl.glDeleteProgram(program); });
}

} // namespace platform::gpu
