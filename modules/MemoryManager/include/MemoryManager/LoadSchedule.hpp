#pragma once

#include <Model/ComposedLoadable.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace memory_manager {

// Each distinct loadable of a schedule once, in the order of first appearance. The scheduler's mark (`flag`)
// is cleared on every scheduled loadable first, then set on each one as it is taken.
[[nodiscard]] std::vector<std::shared_ptr<model::Loadable>> distinctLoadables(
    const std::vector<model::ComposedLoadable>& schedule);

// The loadables whose scheduled ranges meet [first, last] (ticks, both ends inside), each once.
[[nodiscard]] std::vector<std::shared_ptr<model::Loadable>> loadablesWithin(
    const std::vector<model::ComposedLoadable>& schedule, double first, double last);

enum class LoadEventKind { load, unload };

struct LoadEvent {
    LoadEventKind kind = LoadEventKind::load;
    std::shared_ptr<model::Loadable> loadable;
};

// What playback does at each tick from `startTick` on: a loadable is loaded `lead` ticks before the first tick
// of each stretch in which it is needed (at once when that lies before the start), and unloaded on the tick
// after the stretch ends. Stretches closer than the lead are one stretch, so nothing is unloaded only to be
// loaded again straight away.
[[nodiscard]] std::map<std::int64_t, std::vector<LoadEvent>> playbackEvents(
    const std::vector<model::ComposedLoadable>& schedule, std::int64_t startTick, std::int64_t lead);

} // namespace memory_manager
