#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::gpu {

enum class GpuError {
    noContext,
    shaderCompileFailed,
    programLinkFailed,
    framebufferIncomplete,
    allocationFailed,
    invalidArgument,
};

std::string describe(GpuError error);

using GpuException = platform::errors::CodedException<GpuError>;

} // namespace platform::gpu
