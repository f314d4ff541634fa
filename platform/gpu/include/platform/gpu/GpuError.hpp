#pragma once

#include <stdexcept>
#include <string>

namespace platform::gpu {

enum class GpuErrorCode {
    noContext,
    shaderCompileFailed,
    programLinkFailed,
    framebufferIncomplete,
    allocationFailed,
    invalidArgument,
};

class GpuError : public std::runtime_error {
public:
    GpuError(GpuErrorCode code, const std::string& message);
    [[nodiscard]] GpuErrorCode code() const { return code_; }

private:
    GpuErrorCode code_;
};

} // namespace platform::gpu
