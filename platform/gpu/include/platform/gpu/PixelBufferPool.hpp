#pragma once

#include "platform/gpu/PixelBuffer.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::gpu {

enum class PixelBufferPoolStatus { success, wouldExceedAllocationThreshold };

struct PixelBufferPoolResult {
    PixelBufferPoolStatus status = PixelBufferPoolStatus::success;
    std::shared_ptr<PixelBuffer> buffer;
};

// Pixel buffers of one size and format, recycled: a lent buffer goes back to the pool when its last holder lets
// go of it (from any thread). Buffers the pool has handed out and not got back count against the threshold.
class PixelBufferPool {
public:
    PixelBufferPool(
        int width, int height, PixelBufferFormat format, int minimumBufferCount, int bytesPerRowAlignment = 16);

    // A free buffer (the one returned last), or a new one; fails with wouldExceedAllocationThreshold when
    // `allocationThreshold` buffers are already lent out.
    PixelBufferPoolResult createPixelBuffer(std::optional<int> allocationThreshold = std::nullopt);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int minimumBufferCount() const { return minimumBufferCount_; }
    [[nodiscard]] int freeCount() const;
    [[nodiscard]] int lentCount() const;
    [[nodiscard]] int allocatedCount() const;

private:
    struct State {
        std::mutex mutex;
        std::vector<std::unique_ptr<PixelBuffer>> free;
        int lent = 0;
        int allocated = 0;
    };

    int width_;
    int height_;
    PixelBufferFormat format_;
    int minimumBufferCount_;
    int bytesPerRowAlignment_;
    std::shared_ptr<State> state_;
};

} // namespace platform::gpu
