#pragma once

#include <CoreDataModel/DrawingData.hpp>
#include <Model/Shape.hpp>

#include <platform/async/Queue.hpp>
#include <platform/hashing/Hasher.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace worker {

// The drawing editor's tessellated geometry per shape of one drawing. Every cache is read and written on one
// shared concurrent queue: reads run side by side inside synchronous work, each write runs alone as a barrier.
// Made with std::make_shared: queued updates hold the cache weakly and are dropped once it is gone.
class RenderingDataCache : public std::enable_shared_from_this<RenderingDataCache> {
public:
    using Entries = std::unordered_map<model::Shape, core_data_model::DrawingRenderingData,
        platform::hashing::Hash<model::Shape>>;

    RenderingDataCache() = default;
    RenderingDataCache(const RenderingDataCache&) = delete;
    RenderingDataCache& operator=(const RenderingDataCache&) = delete;

    // "com.plumo.plumo3.RenderingDataCache", made once on first use and shared by every cache.
    static platform::async::ConcurrentQueue& queue();

    // The shape's geometry, read on the queue.
    [[nodiscard]] std::optional<core_data_model::DrawingRenderingData> renderingData(const model::Shape& shape) const;
    // All entries, copied on the queue.
    [[nodiscard]] Entries snapshot() const;

    // Raises isCancelled and queues the update as a barrier; the update lowers it when it starts, so work queued
    // before it can see that newer work is waiting. The update receives the entries to change.
    void scheduleUpdate(std::function<void(Entries&)> update);
    // Queues a write of the entries as a barrier that leaves isCancelled as it is (a refresh storing what it
    // computed must not cancel its own pending work).
    void scheduleWrite(std::function<void(Entries&)> write);

    // True while an update is queued and has not started.
    [[nodiscard]] bool isCancelled() const { return isCancelled_.load(); }

private:
    // Touched only by work of queue().
    Entries cache_;
    std::atomic<bool> isCancelled_ = false;
};

} // namespace worker
