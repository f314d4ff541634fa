#pragma once

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Device.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace metal_globals {

class RecyclableBufferCache;

// A pooled GPU buffer on loan. When the last holder lets go, the buffer goes back to its pool (in a new wrapper
// with a new id), or is freed when the pool is gone. Holders keep it until the GPU has finished reading it.
class RecyclableBuffer {
public:
    RecyclableBuffer(std::shared_ptr<platform::gpu::Buffer> buffer, std::weak_ptr<RecyclableBufferCache> cache);
    // Nothing when there is no buffer.
    static std::shared_ptr<RecyclableBuffer> make(
        std::shared_ptr<platform::gpu::Buffer> buffer, std::weak_ptr<RecyclableBufferCache> cache);
    ~RecyclableBuffer();
    RecyclableBuffer(const RecyclableBuffer&) = delete;
    RecyclableBuffer& operator=(const RecyclableBuffer&) = delete;

    [[nodiscard]] std::int64_t id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Buffer>& buffer() const { return buffer_; }

private:
    std::int64_t id_;
    std::shared_ptr<platform::gpu::Buffer> buffer_;
    std::weak_ptr<RecyclableBufferCache> cache_;
};

// A pool of equal-length buffers, lent last in, first out. It grows when empty and never shrinks. Not
// synchronised: use a pool, its buffers and their release from one thread (the GUI thread).
class RecyclableBufferCache : public std::enable_shared_from_this<RecyclableBufferCache> {
public:
    // Allocates `initialCount` buffers at once (a failed allocation is skipped); `initialCount` >= 0.
    static std::shared_ptr<RecyclableBufferCache> create(
        std::shared_ptr<platform::gpu::Device> device, std::int64_t bufferLength, std::int64_t initialCount);

    // A free buffer, or a new one; nothing when the device cannot allocate one.
    std::shared_ptr<RecyclableBuffer> nextBuffer();

    [[nodiscard]] std::int64_t id() const { return id_; }
    [[nodiscard]] std::int64_t bufferLength() const { return bufferLength_; }
    [[nodiscard]] std::int64_t initialCount() const { return initialCount_; }
    [[nodiscard]] std::int64_t createdCount() const { return createdCount_; }
    [[nodiscard]] std::size_t freeCount() const { return buffers_.size(); }

private:
    friend class RecyclableBuffer;
    RecyclableBufferCache(
        std::shared_ptr<platform::gpu::Device> device, std::int64_t bufferLength, std::int64_t initialCount);
    std::shared_ptr<RecyclableBuffer> allocate();
    void takeBack(std::shared_ptr<platform::gpu::Buffer> buffer);

    std::shared_ptr<platform::gpu::Device> device_;
    std::int64_t id_;
    std::int64_t initialCount_;
    std::int64_t createdCount_ = 0;
    std::vector<std::shared_ptr<RecyclableBuffer>> buffers_;
    std::int64_t bufferLength_;
};

} // namespace metal_globals
