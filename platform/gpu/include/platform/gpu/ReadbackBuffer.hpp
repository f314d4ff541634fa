#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gpu {

class Device;
class Texture;

// A GPU buffer that a texture's pixels are copied into on the GPU and that is then mapped for reading, so the
// pixels reach the CPU without another copy. Used on one thread with a context of the family.
class ReadbackBuffer {
public:
    // Null when the GPU cannot allocate it.
    static std::shared_ptr<ReadbackBuffer> create(std::shared_ptr<Device> device, std::size_t length);
    ~ReadbackBuffer();
    ReadbackBuffer(const ReadbackBuffer&) = delete;
    ReadbackBuffer& operator=(const ReadbackBuffer&) = delete;

    // Issues a copy of the texture's pixels in the byte order of its pixel format (RGBA for rgba8Unorm, which is
    // the storage order and costs no conversion; BGRA for bgra8Unorm; one byte for r8Unorm), rows `bytesPerRow`
    // apart. It is done when a fence issued after it signals (a command buffer
    // committed later completes). Throws GpuException(invalidArgument) when the rows do not fit the buffer or the
    // buffer is mapped.
    void copyFrom(const Texture& texture, int bytesPerRow);
    // The bytes, once the copy is done; null when the buffer cannot be mapped. Stays mapped until unmap().
    [[nodiscard]] const std::byte* map();
    void unmap();

    [[nodiscard]] bool isMapped() const { return mapped_ != nullptr; }
    [[nodiscard]] std::size_t length() const { return length_; }

private:
    ReadbackBuffer(std::shared_ptr<Device> device, std::uint32_t name, std::size_t length);

    std::shared_ptr<Device> device_;
    std::uint32_t name_;
    std::size_t length_;
    const std::byte* mapped_ = nullptr;
};

} // namespace platform::gpu
