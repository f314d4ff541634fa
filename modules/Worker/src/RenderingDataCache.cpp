#include "Worker/RenderingDataCache.hpp"

namespace worker {

platform::async::ConcurrentQueue& RenderingDataCache::queue()
{
    static platform::async::ConcurrentQueue shared("com.plumo.plumo3.RenderingDataCache");
    return shared;
}

std::optional<core_data_model::DrawingRenderingData> RenderingDataCache::renderingData(const model::Shape& shape) const
{
    return platform::async::sync(queue(), [this, &shape]() -> std::optional<core_data_model::DrawingRenderingData> {
        const auto entry = cache_.find(shape);
        if (entry == cache_.end()) {
            return std::nullopt;
        }
        return entry->second;
    });
}

RenderingDataCache::Entries RenderingDataCache::snapshot() const
{
    return platform::async::sync(queue(), [this] { return cache_; });
}

void RenderingDataCache::scheduleUpdate(std::function<void(Entries&)> update)
{
    isCancelled_.store(true);
    queue().asyncBarrier([weak = weak_from_this(), update = std::move(update)] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        self->isCancelled_.store(false);
        update(self->cache_);
    });
}

void RenderingDataCache::scheduleWrite(std::function<void(Entries&)> write)
{
    queue().asyncBarrier([weak = weak_from_this(), write = std::move(write)] {
        if (const auto self = weak.lock()) {
            write(self->cache_);
        }
    });
}

} // namespace worker
