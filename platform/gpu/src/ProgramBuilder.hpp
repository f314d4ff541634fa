#pragma once

#include "platform/gpu/ShaderLibrary.hpp"

#include <QOpenGLContext>

#include <vector>

class QOpenGLFunctions_4_3_Core;

namespace platform::gpu {

// Compiles and links one GL program from shader functions; throws GpuException with the log on failure.
GLuint buildProgram(QOpenGLFunctions_4_3_Core& gl, const std::vector<const ShaderFunction*>& functions);

} // namespace platform::gpu
