#include "platform/gpu/PixelBufferPool.hpp"

#include "platform/gpu/GpuError.hpp"

namespace platform::gpu {

PixelBufferPool::PixelBufferPool(
    int width, int height, PixelBufferFormat format, int minimumBufferCount, int bytesPerRowAlignment)
    : width_(width)
    , height_(height)
    , format_(format)
    , minimumBufferCount_(minimumBufferCount)
    , bytesPerRowAlignment_(bytesPerRowAlignment)
    , state_(std::make_shared<State>())
{
    if (width <= 0 || height <= 0 || minimumBufferCount < 0 || bytesPerRowAlignment < 1) {
        throw GpuException(GpuError::invalidArgument, "pixel buffer pool needs a positive size");
    }
}

PixelBufferPoolResult PixelBufferPool::createPixelBuffer(std::optional<int> allocationThreshold)
{
    std::unique_ptr<PixelBuffer> storage;
    {
        const std::lock_guard lock(state_->mutex);
        if (allocationThreshold && state_->lent >= *allocationThreshold) {
            return { PixelBufferPoolStatus::wouldExceedAllocationThreshold, nullptr };
        }
        if (!state_->free.empty()) {
            storage = std::move(state_->free.back());
            state_->free.pop_back();
        } else {
            ++state_->allocated;
        }
        ++state_->lent;
    }
    if (!storage) {
        storage = std::make_unique<PixelBuffer>(
            width_, height_, format_, alignedBytesPerRow(width_, format_, bytesPerRowAlignment_));
    }
    std::weak_ptr<State> weakState = state_;
    std::shared_ptr<PixelBuffer> lent(storage.release(), [weakState](PixelBuffer* buffer) {
        std::unique_ptr<PixelBuffer> owned(buffer);
        if (const auto state = weakState.lock()) {
            const std::lock_guard lock(state->mutex);
            --state->lent;
            state->free.push_back(std::move(owned));
        }
    });
    return { PixelBufferPoolStatus::success, std::move(lent) };
}

int PixelBufferPool::freeCount() const
{
    const std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->free.size());
}

int PixelBufferPool::lentCount() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->lent;
}

int PixelBufferPool::allocatedCount() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->allocated;
}

} // namespace platform::gpu
