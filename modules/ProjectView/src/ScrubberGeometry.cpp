#include "ProjectView/ScrubberGeometry.hpp"

#include <Common/Constants.hpp>

#include <cmath>

namespace project_view::scrubber_geometry {

int cellCount(double duration, double screenLongerSide)
{
    const double width = itemSize.width();
    return static_cast<int>(std::ceil((screenLongerSide + duration / common::Constants::ticksPerSecond * width) / width));
}

double contentWidth(double duration)
{
    return duration * itemSize.width() / common::Constants::timelineTicksPerSecond;
}

double leftInset(double stripWidth)
{
    return (stripWidth - cursorWidth) * 0.5;
}

double rightInset(double stripWidth, double contentWidth, int cellCount)
{
    return cursorWidth + contentWidth + leftInset(stripWidth) - itemSize.width() * cellCount;
}

double tickAt(double contentOffsetX, double leftInset, double duration)
{
    const double tick = (contentOffsetX + leftInset) * common::Constants::ticksPerSecond / itemSize.width();
    if (tick <= 0) {
        return 0;
    }
    return tick > duration ? duration : tick;
}

double offsetFor(double tick, double leftInset)
{
    return tick * itemSize.width() / common::Constants::timelineTicksPerSecond - leftInset;
}

} // namespace project_view::scrubber_geometry
