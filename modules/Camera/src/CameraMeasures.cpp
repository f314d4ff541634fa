#include "Camera/CameraMeasures.hpp"

#include <algorithm>

namespace camera {

QSizeF cameraElementSize(QSize captureSize)
{
    const double width = captureSize.width();
    const double height = captureSize.height();
    if (width <= 0 || height <= 0) {
        return { 0, 0 };
    }
    if (height < width) {
        return { 720, height * 720 / width };
    }
    return { width * 720 / height, 720 };
}

double measuredFrameRate(const std::vector<double>& sampleTimes, double since)
{
    std::vector<double> times;
    std::copy_if(sampleTimes.begin(), sampleTimes.end(), std::back_inserter(times),
        [since](double time) { return time >= since; });
    if (times.size() < 2) {
        return 0;
    }
    const auto [first, last] = std::minmax_element(times.begin(), times.end());
    if (*last <= *first) {
        return 0;
    }
    return static_cast<double>(times.size() - 1) / (*last - *first);
}

} // namespace camera
