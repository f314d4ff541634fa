#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gpu {

class Device;

// A GPU buffer with a CPU copy of its bytes. The CPU copy is the truth: writes go to both, reads come from the
// copy, so nothing ever waits for the GPU to read a buffer back.
class Buffer {
public:
    // Null when the GPU cannot allocate the buffer.
    static std::shared_ptr<Buffer> create(std::shared_ptr<Device> device, const void* bytes, std::size_t length);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    [[nodiscard]] std::size_t length() const { return bytes_.size(); }
    [[nodiscard]] const std::byte* contents() const { return bytes_.data(); }
    void write(std::size_t offset, const void* bytes, std::size_t size);
    template <typename Record> void write(const Record& record) { write(0, &record, sizeof record); }

private:
    friend struct GlAccess;
    Buffer(std::shared_ptr<Device> device, std::uint32_t name, std::vector<std::byte> bytes);

    std::shared_ptr<Device> device_;
    std::uint32_t name_;
    std::vector<std::byte> bytes_;
};

} // namespace platform::gpu
