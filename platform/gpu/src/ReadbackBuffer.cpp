#include "platform/gpu/ReadbackBuffer.hpp"

#include "GlAccess.hpp"
#include "platform/gpu/GpuError.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {

std::shared_ptr<ReadbackBuffer> ReadbackBuffer::create(std::shared_ptr<Device> device, std::size_t length)
{
    const Device::ContextScope scope(*device);
    auto& gl = scope.gl();
    while (gl.glGetError() != GL_NO_ERROR) { }
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, name);
    gl.glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(length), nullptr, GL_STREAM_READ);
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteBuffers(1, &name);
        return nullptr;
    }
    return std::shared_ptr<ReadbackBuffer>(new ReadbackBuffer(std::move(device), name, length));
}

ReadbackBuffer::ReadbackBuffer(std::shared_ptr<Device> device, std::uint32_t name, std::size_t length)
    : device_(std::move(device))
    , name_(name)
    , length_(length)
{
}

ReadbackBuffer::~ReadbackBuffer()
{
    // Deleting a mapped buffer unmaps it.
    GlAccess::release(*device_, [name = name_](GlFunctions& gl) { gl.glDeleteBuffers(1, &name); });
}

void ReadbackBuffer::copyFrom(const Texture& texture, int bytesPerRow)
{
    const int pixelSize = bytesPerPixel(texture.pixelFormat());
    if (mapped_ != nullptr || texture.textureType() != TextureType::type2D || pixelSize == 0
        || bytesPerRow % pixelSize != 0 || bytesPerRow < texture.width() * pixelSize
        || static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(texture.height()) > length_) {
        throw GpuException(GpuError::invalidArgument, "read-back does not fit the buffer, or the buffer is mapped");
    }
    const Device::ContextScope scope(*device_, Device::ContextScope::Access::concurrent);
    auto& gl = scope.gl();
    gl.glMemoryBarrier(GL_PIXEL_BUFFER_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, name_);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, bytesPerRow / pixelSize);
    gl.glBindTexture(GL_TEXTURE_2D, GlAccess::name(texture));
    gl.glGetTexImage(GL_TEXTURE_2D, 0, glTransferFormat(texture.pixelFormat()), GL_UNSIGNED_BYTE, nullptr);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

const std::byte* ReadbackBuffer::map()
{
    if (mapped_ != nullptr) {
        return mapped_;
    }
    const Device::ContextScope scope(*device_, Device::ContextScope::Access::concurrent);
    auto& gl = scope.gl();
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, name_);
    mapped_ = static_cast<const std::byte*>(
        gl.glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(length_), GL_MAP_READ_BIT));
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return mapped_;
}

void ReadbackBuffer::unmap()
{
    if (mapped_ == nullptr) {
        return;
    }
    const Device::ContextScope scope(*device_, Device::ContextScope::Access::concurrent);
    auto& gl = scope.gl();
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, name_);
    gl.glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mapped_ = nullptr;
}

} // namespace platform::gpu
