#include "platform/gpu/SamplerState.hpp"

#include "GlAccess.hpp"

#include "platform/gpu/Device.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {
namespace {

GLint glFilter(SamplerFilter filter)
{
    return filter == SamplerFilter::nearest ? GL_NEAREST : GL_LINEAR;
}

GLint glAddressMode(SamplerAddressMode mode)
{
    switch (mode) {
    case SamplerAddressMode::clampToZero:
        return GL_CLAMP_TO_BORDER;
    case SamplerAddressMode::repeat:
        return GL_REPEAT;
    case SamplerAddressMode::clampToEdge:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

} // namespace

std::shared_ptr<SamplerState> SamplerState::create(std::shared_ptr<Device> device, const SamplerDescriptor& descriptor)
{
    const Device::ContextScope scope(*device);
    auto& gl = scope.gl();
    GLuint name = 0;
    gl.glGenSamplers(1, &name);
    gl.glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, glFilter(descriptor.minFilter));
    gl.glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, glFilter(descriptor.magFilter));
    gl.glSamplerParameteri(name, GL_TEXTURE_WRAP_S, glAddressMode(descriptor.sAddressMode));
    gl.glSamplerParameteri(name, GL_TEXTURE_WRAP_T, glAddressMode(descriptor.tAddressMode));
    const GLfloat transparentBlack[4] = { 0, 0, 0, 0 };
    gl.glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, transparentBlack);
    return std::shared_ptr<SamplerState>(new SamplerState(std::move(device), descriptor, name));
}

SamplerState::SamplerState(std::shared_ptr<Device> device, SamplerDescriptor descriptor, GLuint name)
    : device_(std::move(device))
    , descriptor_(descriptor)
    , name_(name)
{
}

SamplerState::~SamplerState()
{
    GlAccess::release(*device_, [name = name_](GlFunctions& gl) { gl.glDeleteSamplers(1, &name); });
}

} // namespace platform::gpu
