#include "ProjectView/PlaybackClock.hpp"

#include <Common/Constants.hpp>

#include <cmath>

namespace project_view {

std::int64_t playbackStartTick(std::int64_t playheadTick, double duration)
{
    return playheadTick < static_cast<std::int64_t>(std::trunc(duration)) ? playheadTick : 0;
}

PlaybackClock::PlaybackClock(double audioStartSecond, double startTick, double duration)
    : origin_(audioStartSecond - startTick / common::Constants::ticksPerSecond)
    , startTick_(startTick)
    , duration_(duration)
{
}

double PlaybackClock::tickAt(double timestampSeconds) const
{
    return (timestampSeconds - origin_) * common::Constants::ticksPerSecond;
}

bool PlaybackClock::advance(double timestampSeconds, const std::function<void(double tick)>& show,
    const std::function<void(double tick)>& draw)
{
    const double tick = tickAt(timestampSeconds);
    if (tick < startTick_) {
        return true;
    }
    if (tick > duration_) {
        return false;
    }
    show(tick);
    // Tried without waiting: a frame still drawing (a nested event loop) makes this one skip.
    if (!isDrawing_) {
        isDrawing_ = true;
        struct Release {
            bool& flag;
            ~Release() { flag = false; }
        } release { isDrawing_ };
        draw(tick);
    }
    return true;
}

} // namespace project_view
