#include "platform/gpu/GpuError.hpp"

namespace platform::gpu {

GpuError::GpuError(GpuErrorCode code, const std::string& message)
    : std::runtime_error(message)
    , code_(code)
{
}

} // namespace platform::gpu
