#pragma once

#include <cstdint>
#include <functional>

namespace project_view {

// Where playback starts: the playhead when it lies before the whole ticks of the duration, else the start.
std::int64_t playbackStartTick(std::int64_t playheadTick, double duration);

// The time of each display-link frame of a playback whose sound starts at `audioStartSecond` (host clock): the
// frame at that second shows `startTick`, later frames the ticks since. Frames before the sound starts wait,
// frames past the end stop the loop, and a frame that finds the previous one still drawing is skipped.
class PlaybackClock {
public:
    PlaybackClock(double audioStartSecond, double startTick, double duration);

    [[nodiscard]] double tickAt(double timestampSeconds) const;

    // One display-link frame: within start ... duration it shows the tick (`show`) and draws it (`draw`) unless
    // a frame is still drawing; returns whether the loop goes on (it waits before the start and stops past the
    // end).
    bool advance(double timestampSeconds, const std::function<void(double tick)>& show,
        const std::function<void(double tick)>& draw);

private:
    double origin_;
    double startTick_;
    double duration_;
    bool isDrawing_ = false;
};

} // namespace project_view
