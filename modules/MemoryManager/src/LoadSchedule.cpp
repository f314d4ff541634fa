#include "MemoryManager/LoadSchedule.hpp"

#include <algorithm>
#include <utility>

namespace memory_manager {

std::vector<std::shared_ptr<model::Loadable>> distinctLoadables(const std::vector<model::ComposedLoadable>& schedule)
{
    for (const auto& entry : schedule) {
        entry.loadable->setFlag(false);
    }
    std::vector<std::shared_ptr<model::Loadable>> loadables;
    for (const auto& entry : schedule) {
        if (!entry.loadable->flag()) {
            entry.loadable->setFlag(true);
            loadables.push_back(entry.loadable);
        }
    }
    return loadables;
}

std::vector<std::shared_ptr<model::Loadable>> loadablesWithin(
    const std::vector<model::ComposedLoadable>& schedule, double first, double last)
{
    std::vector<model::ComposedLoadable> meeting;
    for (const auto& entry : schedule) {
        if (static_cast<double>(entry.tick0) <= last && static_cast<double>(entry.tick1) >= first) {
            meeting.push_back(entry);
        }
    }
    return distinctLoadables(meeting);
}

std::map<std::int64_t, std::vector<LoadEvent>> playbackEvents(
    const std::vector<model::ComposedLoadable>& schedule, std::int64_t startTick, std::int64_t lead)
{
    std::map<std::int64_t, std::vector<LoadEvent>> events;
    for (const auto& loadable : distinctLoadables(schedule)) {
        std::vector<std::pair<std::int64_t, std::int64_t>> stretches;
        for (const auto& entry : schedule) {
            if (entry.loadable == loadable && entry.tick1 >= startTick) {
                stretches.emplace_back(entry.tick0, entry.tick1);
            }
        }
        std::sort(stretches.begin(), stretches.end());
        std::vector<std::pair<std::int64_t, std::int64_t>> merged;
        for (const auto& stretch : stretches) {
            if (!merged.empty() && stretch.first - lead <= merged.back().second + 1) {
                merged.back().second = std::max(merged.back().second, stretch.second);
            } else {
                merged.push_back(stretch);
            }
        }
        for (const auto& [first, last] : merged) {
            events[std::max(startTick, first - lead)].push_back({ LoadEventKind::load, loadable });
            events[last + 1].push_back({ LoadEventKind::unload, loadable });
        }
    }
    return events;
}

} // namespace memory_manager
