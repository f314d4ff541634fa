#include "MemoryManager/MemoryManager.hpp"

#include <Worker/CompositionWorker.hpp>

#include <algorithm>
#include <limits>
#include <set>

namespace memory_manager {

using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

namespace {

bool isLoaded(const model::Loadable& loadable)
{
    return loadable.loadStatus() != LoadStatus::notLoaded;
}

} // namespace

void MemoryManager::setComposition(const model::Composition& composition)
{
    schedule_.clear();
    for (const auto& layer : composition.composedElements) {
        worker::appendComposedLoadables(layer, std::nullopt, schedule_, 0, std::numeric_limits<double>::infinity());
    }
    rebuildList();
}

void MemoryManager::updateComposedElements(const std::vector<model::ComposedElement>& layers)
{
    std::set<QUuid> ids;
    for (const auto& layer : layers) {
        ids.insert(layer.id);
    }
    std::erase_if(schedule_, [&](const model::ComposedLoadable& entry) { return ids.contains(entry.composedElementId); });
    for (const auto& layer : layers) {
        worker::appendComposedLoadables(layer, std::nullopt, schedule_, 0, std::numeric_limits<double>::infinity());
    }
    rebuildList();
}

void MemoryManager::rebuildList()
{
    loadables_ = distinctLoadables(schedule_);
}

std::vector<std::shared_ptr<model::Loadable>> MemoryManager::settle(
    const std::vector<std::shared_ptr<model::Loadable>>& needed)
{
    const std::set<model::Loadable*> neededSet = [&] {
        std::set<model::Loadable*> set;
        for (const auto& loadable : needed) {
            set.insert(loadable.get());
        }
        return set;
    }();
    for (const auto& loadable : loadables_) {
        if (!neededSet.contains(loadable.get()) && isLoaded(*loadable)) {
            loadable->unload();
        }
    }
    std::vector<std::shared_ptr<model::Loadable>> toLoad;
    for (const auto& loadable : needed) {
        if (!isLoaded(*loadable)) {
            toLoad.push_back(loadable);
        }
    }
    return toLoad;
}

Promise<std::vector<LoadResult>> MemoryManager::prepare(double tick)
{
    const auto window = static_cast<double>(MemoryManager::window);
    std::vector<Promise<LoadResult>> loads;
    for (const auto& loadable : settle(loadablesWithin(schedule_, tick - window, tick + window))) {
        loads.push_back(loadable->load(false));
    }
    return Promise<LoadResult>::all(std::move(loads));
}

void MemoryManager::scrub(double tick)
{
    isScrubbing_ = true;
    const auto window = static_cast<double>(MemoryManager::window);
    for (const auto& loadable : settle(loadablesWithin(schedule_, tick - window, tick + window))) {
        (void)loadable->load(true).recover([](std::exception_ptr) { return LoadResult {}; });
    }
}

std::vector<LoadEvent> MemoryManager::takeDueEvents(std::int64_t tick)
{
    std::vector<LoadEvent> due;
    while (!events_.empty() && events_.begin()->first <= tick) {
        auto& batch = events_.begin()->second;
        due.insert(due.end(), batch.begin(), batch.end());
        events_.erase(events_.begin());
    }
    return due;
}

void MemoryManager::plan(std::int64_t tick)
{
    isPlaying_ = true;
    isScrubbing_ = false;
    events_ = playbackEvents(schedule_, tick, playbackLead);
}

void MemoryManager::startPlayingSync(std::int64_t tick)
{
    plan(tick);
    advanceSync(tick);
}

Promise<void> MemoryManager::startPlaying(std::int64_t tick)
{
    plan(tick);
    std::vector<Promise<void>> loads;
    for (const auto& event : takeDueEvents(tick)) {
        if (event.kind == LoadEventKind::unload) {
            event.loadable->unload();
        } else if (!isLoaded(*event.loadable)) {
            loads.push_back(event.loadable->load(false).then([](const LoadResult&) {}).recover([](std::exception_ptr) {}));
        }
    }
    return Promise<void>::all(std::move(loads));
}

void MemoryManager::advance(std::int64_t tick)
{
    for (const auto& event : takeDueEvents(tick)) {
        if (event.kind == LoadEventKind::unload) {
            event.loadable->unload();
        } else if (!isLoaded(*event.loadable)) {
            (void)event.loadable->load(false).recover([](std::exception_ptr) { return LoadResult {}; });
        }
    }
}

void MemoryManager::advanceSync(std::int64_t tick)
{
    for (const auto& event : takeDueEvents(tick)) {
        if (event.kind == LoadEventKind::unload) {
            event.loadable->unload();
        } else if (event.loadable->loadStatus() != LoadStatus::fullResLoaded) {
            try {
                event.loadable->loadSync();
            } catch (const std::exception&) {
                // Videos have no synchronous load: the writer gives them frame providers instead.
            }
        }
    }
}

void MemoryManager::stopPlaying()
{
    isPlaying_ = false;
    events_.clear();
}

void MemoryManager::unloadAll()
{
    for (const auto& loadable : loadables_) {
        if (isLoaded(*loadable)) {
            loadable->unload();
        }
    }
}

} // namespace memory_manager
