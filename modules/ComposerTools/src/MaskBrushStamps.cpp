#include <ComposerTools/MaskBrushStamps.hpp>

#include <algorithm>
#include <cmath>

namespace composer_tools {

MaskBrushMetrics MaskBrushMetrics::make(double size, double viewPointsPerPixel, double opacity)
{
    MaskBrushMetrics metrics;
    const double pixels = viewPointsPerPixel > 0 ? size / viewPointsPerPixel : size;
    metrics.diameter = static_cast<int>(std::round(std::max(std::isfinite(pixels) ? pixels : 1.0, 1.0)));
    metrics.brushStep = std::min(std::max(metrics.diameter * 0.1, 0.5), 4.0);
    metrics.stampsPerDiameter = std::max(metrics.diameter / metrics.brushStep, 1.0);
    const double stamp = 1 - std::pow(1 - std::clamp(opacity, 0.0, 1.0), 1 / metrics.stampsPerDiameter);
    metrics.stampOpacity = static_cast<float>(std::max(stamp, 1.0 / 255));
    return metrics;
}

std::vector<QPointF> MaskBrushPath::stamping(QPointF to, double brushStep)
{
    QPointF delta = to - currPoint;
    double length = std::hypot(delta.x(), delta.y());
    if (length == 0) {
        return {};
    }
    QPointF start = currPoint;
    if (remainder > 0) {
        start -= delta * (remainder / length);
        delta *= 1 + remainder / length;
        length += remainder;
    }
    std::vector<QPointF> stamps;
    for (int k = 1; k * brushStep / length <= 1; ++k) {
        stamps.push_back(start + delta * (k * brushStep / length));
    }
    remainder = length - brushStep * static_cast<double>(stamps.size());
    currPoint = to;
    return stamps;
}

} // namespace composer_tools
