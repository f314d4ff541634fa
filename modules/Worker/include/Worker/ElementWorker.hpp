#pragma once

#include <Model/Loadable.hpp>
#include <Model/Worker.hpp>

#include <cstdint>
#include <memory>

namespace worker {

// What every element worker shares: a fresh identity of its own (never the element's id), the load status and
// the scheduler's mark, and the loadable reports of a worker that is one loadable needed at every tick of its
// layer.
//
// Loads settle on the main queue. A load still pending when the worker is unloaded drops what it brings
// (it resolves with didLoad false), so an unloaded worker never holds a texture again until it is loaded anew.
//
// The persistent store lives on the main thread, and every store access of a worker runs there: asynchronous
// loads reach it from main-queue steps, and a synchronous load called on another thread (the offline writer's)
// hops to the main queue and waits for it (onStoreQueue).
class ElementWorker : public model::Worker, public model::Loadable, public std::enable_shared_from_this<ElementWorker> {
public:
    explicit ElementWorker(QUuid id);

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] model::LoadStatus loadStatus() const override { return loadStatus_; }
    [[nodiscard]] bool flag() const override { return flag_; }
    void setFlag(bool flag) override { flag_ = flag; }

    [[nodiscard]] std::vector<QUuid> loadableIds() const override { return { id_ }; }
    // One entry from the window start rounded down to its end rounded up, on the given layer's account;
    // nothing without a layer id.
    void composedLoadables(const std::optional<QUuid>& ownerLayerId, std::vector<model::ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const override;
    // The worker itself under its id, whatever the tick.
    void addLoadables(double tick, model::LoadableMap& loadables) const override;

protected:
    void setLoadStatus(model::LoadStatus status) { loadStatus_ = status; }
    // Taken when a load starts; the load may store its result only while it is still current.
    [[nodiscard]] std::uint64_t loadGeneration() const { return loadGeneration_; }
    [[nodiscard]] bool isCurrent(std::uint64_t generation) const { return generation == loadGeneration_; }
    // Makes every pending load stale; called by unload.
    void invalidatePendingLoads() { ++loadGeneration_; }

private:
    QUuid id_;
    model::LoadStatus loadStatus_ = model::LoadStatus::notLoaded;
    bool flag_ = false;
    std::uint64_t loadGeneration_ = 0;
};

} // namespace worker
