#pragma once

#include <MemoryManager/LoadSchedule.hpp>

#include <Model/Composition.hpp>
#include <Model/Loadable.hpp>

#include <platform/async/Promise.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace memory_manager {

// Loads and unloads the resources of one composition's layers around the playhead: 150 ticks on either side
// while it stands still or is scrubbed, the next 180 ticks while it plays. Each loadable is listed once however
// many layers or loop segments need it. Main thread only, except advanceSync, which the offline writer calls in
// its own writing sequence.
class MemoryManager {
public:
    static constexpr std::int64_t window = 150;
    static constexpr std::int64_t playbackLead = 180;

    MemoryManager() = default;

    // Schedules every layer of the composition over its whole length.
    void setComposition(const model::Composition& composition);
    // Reschedules the given layers only (matched by id; layers new to the schedule are added).
    void updateComposedElements(const std::vector<model::ComposedElement>& layers);

    // Loads (full resolution) what the window around the tick needs and unloads the rest; fulfilled with every
    // load's result, rejected by the first failed load.
    platform::async::Promise<std::vector<model::LoadResult>> prepare(double tick);
    // The same while scrubbing: low resolution first, failures ignored.
    void scrub(double tick);

    // Plans the loads and unloads ahead of the tick and runs those due now; fulfilled once those loads have
    // finished (their failures ignored).
    platform::async::Promise<void> startPlaying(std::int64_t tick);
    // The same for the offline writer: the due loads run on the calling thread.
    void startPlayingSync(std::int64_t tick);
    // Runs the events due up to the tick; loads run asynchronously and their failures are ignored.
    void advance(std::int64_t tick);
    // The same, loading on the calling thread (the offline writer); a loadable that cannot load synchronously is
    // left to what was loaded before.
    void advanceSync(std::int64_t tick);
    void stopPlaying();

    void unloadAll();

    [[nodiscard]] bool isPlaying() const { return isPlaying_; }
    [[nodiscard]] bool isScrubbing() const { return isScrubbing_; }
    [[nodiscard]] const std::vector<std::shared_ptr<model::Loadable>>& loadables() const { return loadables_; }
    [[nodiscard]] const std::vector<model::ComposedLoadable>& schedule() const { return schedule_; }

private:
    void rebuildList();
    // Unloads the listed loadables that are not in `needed`, returns those in `needed` that are not loaded.
    std::vector<std::shared_ptr<model::Loadable>> settle(const std::vector<std::shared_ptr<model::Loadable>>& needed);
    std::vector<LoadEvent> takeDueEvents(std::int64_t tick);
    void plan(std::int64_t tick);

    std::vector<model::ComposedLoadable> schedule_;
    std::vector<std::shared_ptr<model::Loadable>> loadables_;
    std::map<std::int64_t, std::vector<LoadEvent>> events_;
    bool isPlaying_ = false;
    bool isScrubbing_ = false;
};

} // namespace memory_manager
