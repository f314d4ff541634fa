#include "Drawing/DrawingTimelineLayout.hpp"

#include <algorithm>
#include <cmath>

namespace drawing::timeline_layout {

QRectF itemFrame(std::int64_t index, double width, double height)
{
    return QRectF(pitch * static_cast<double>(index) + (width - frameSide) * 0.5, (height - frameSide) * 0.5,
        frameSide, frameSide);
}

std::int64_t zIndex(std::int64_t index, std::int64_t selectedIndex) { return selectedIndex - index; }

double contentWidth(std::int64_t count, double width)
{
    return count >= 2 ? width + pitch * static_cast<double>(count - 1) : width + 1;
}

std::optional<std::int64_t> firstIndexInRect(double minX, double width, std::int64_t count)
{
    const auto first = std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::trunc((frameSide * 0.5 + gap + minX - width * 0.5) / pitch)));
    if (first >= count) {
        return std::nullopt;
    }
    return first;
}

double restingOffset(double offsetX) { return pitch * std::round(offsetX / pitch); }

std::int64_t drawingIndex(double offsetX, std::int64_t count)
{
    const auto index = static_cast<std::int64_t>(std::round(offsetX / pitch));
    return std::clamp<std::int64_t>(index, 0, std::max<std::int64_t>(0, count - 1));
}

} // namespace drawing::timeline_layout
