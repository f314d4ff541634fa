#include <ComposerTools/MaskBufferSize.hpp>

#include <algorithm>
#include <cmath>

namespace composer_tools {

std::optional<QSize> maskBufferSize(const QSizeF& elementSize, int maxTextureSide)
{
    const double w = elementSize.width();
    const double h = elementSize.height();
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || maxTextureSide < 1) {
        return std::nullopt;
    }
    const double s = std::min(1.0, std::sqrt(maskBufferPixelBudget / (w * h)));
    double width = 0;
    double height = 0;
    if (s < 1) {
        width = std::min(std::round(w), std::max(64.0, std::round(w * s / 64) * 64));
        height = std::max(1.0, std::round(h * width / w));
    } else {
        width = std::max(1.0, std::round(w));
        height = std::max(1.0, std::round(h));
    }
    const double side = maxTextureSide;
    return QSize(static_cast<int>(std::min(width, side)), static_cast<int>(std::min(height, side)));
}

} // namespace composer_tools
