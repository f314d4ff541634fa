#include <ComposerTools/TimelineStripLayout.hpp>

#include <Common/Constants.hpp>

#include <algorithm>
#include <cmath>

namespace composer_tools {

namespace Constants = common::Constants;

namespace {

constexpr double tilesBehind = 16;

} // namespace

TimelineStripWindow timelineStripWindow(std::int64_t tick, double viewWidth, std::int64_t duration)
{
    TimelineStripWindow window;
    window.cursorX = std::round(viewWidth * 0.25);
    const double perTick = Constants::timelinePointsPerTick;
    const double ticksPerTile = Constants::timelineTicksPerThumbnail;
    const auto start = std::max<std::int64_t>(
        0, static_cast<std::int64_t>(static_cast<double>(tick) - window.cursorX / perTick - ticksPerTile * tilesBehind));
    const auto span = static_cast<std::int64_t>(ticksPerTile * tilesBehind + viewWidth / perTick);
    const std::int64_t end = start + span;
    window.contentSize
        = QSizeF(viewWidth + perTick * static_cast<double>(duration), Constants::timelineThumbnailHeight);
    const auto tileTicks = static_cast<std::int64_t>(ticksPerTile);
    const std::int64_t lastTile = std::max<std::int64_t>(duration - 1, 0) / tileTicks;
    window.firstWanted = std::max<std::int64_t>(start / tileTicks, 0);
    window.lastWanted = std::min(lastTile, end / tileTicks);
    return window;
}

QRectF timelineTileFrame(std::int64_t index, double cursorX, std::int64_t duration)
{
    const double perTick = Constants::timelinePointsPerTick;
    const double x = cursorX + Constants::timelineTicksPerThumbnail * static_cast<double>(index) * perTick;
    const double endX = cursorX + perTick * static_cast<double>(duration);
    const double width = std::min(endX, x + Constants::timelineThumbnailWidth) - x;
    return QRectF(x, 0, width, Constants::timelineThumbnailHeight);
}

} // namespace composer_tools
