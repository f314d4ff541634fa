#include <GalleryView/CardOffset.hpp>

#include <algorithm>
#include <cmath>

namespace gallery_view {

double draggedOffset(double startOffset, double translation, double cellWidth)
{
    double offset = std::min(startOffset + translation, 0.0);
    if (offset < -buttonWidth) {
        const double beyond = -buttonWidth - offset;
        offset = -buttonWidth - (std::sqrt(10 * beyond + 22) - std::sqrt(22.0));
        offset = std::max(offset, -cellWidth / 2);
    }
    return offset;
}

std::optional<double> releaseTarget(double offset, double velocityX)
{
    if (offset == 0 || offset == -buttonWidth) {
        return std::nullopt;
    }
    if (offset < -buttonWidth || velocityX < 0) {
        return -buttonWidth;
    }
    if (velocityX > 0) {
        return 0.0;
    }
    return offset <= -40 ? -buttonWidth : 0.0;
}

} // namespace gallery_view
