#include "platform/gpu/Buffer.hpp"

#include "GlAccess.hpp"

#include "platform/gpu/Device.hpp"
#include "platform/gpu/GpuError.hpp"

#include <QOpenGLFunctions_4_3_Core>

#include <cstring>

namespace platform::gpu {

std::shared_ptr<Buffer> Buffer::create(std::shared_ptr<Device> device, const void* bytes, std::size_t length)
{
    std::vector<std::byte> copy(length);
    if (bytes != nullptr && length > 0) {
        std::memcpy(copy.data(), bytes, length);
    }
    const Device::ContextScope scope(*device);
    auto& gl = scope.gl();
    while (gl.glGetError() != GL_NO_ERROR) { }
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    gl.glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    gl.glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), copy.data(), GL_DYNAMIC_DRAW);
    gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (gl.glGetError() == GL_OUT_OF_MEMORY) {
        gl.glDeleteBuffers(1, &name);
        return nullptr;
    }
    return std::shared_ptr<Buffer>(new Buffer(std::move(device), name, std::move(copy)));
}

Buffer::Buffer(std::shared_ptr<Device> device, GLuint name, std::vector<std::byte> bytes)
    : device_(std::move(device))
    , name_(name)
    , bytes_(std::move(bytes))
{
}

Buffer::~Buffer()
{
    GlAccess::release(*device_, [name = name_](GlFunctions& gl) { gl.glDeleteBuffers(1, &name); });
}

void Buffer::write(std::size_t offset, const void* bytes, std::size_t size)
{
    if (offset > bytes_.size() || size > bytes_.size() - offset) {
        throw GpuException(GpuError::invalidArgument, "buffer write past the end");
    }
    std::memcpy(bytes_.data() + offset, bytes, size);
    const Device::ContextScope scope(*device_);
    auto& gl = scope.gl();
    gl.glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    gl.glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), bytes);
    gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

} // namespace platform::gpu
