#include "platform/gpu/GpuError.hpp"

namespace platform::gpu {

std::string describe(GpuError error)
{
    switch (error) {
    case GpuError::noContext:
        return "GPU error noContext: no OpenGL 4.3 core context";
    case GpuError::shaderCompileFailed:
        return "GPU error shaderCompileFailed: a shader does not compile";
    case GpuError::programLinkFailed:
        return "GPU error programLinkFailed: a program does not link";
    case GpuError::framebufferIncomplete:
        return "GPU error framebufferIncomplete: the render target is incomplete";
    case GpuError::allocationFailed:
        return "GPU error allocationFailed: the GPU cannot allocate the object";
    case GpuError::invalidArgument:
        return "GPU error invalidArgument";
    }
    return "GPU error";
}

} // namespace platform::gpu
