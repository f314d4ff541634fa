#pragma once

#include <QSize>
#include <QSizeF>

#include <vector>

namespace camera {

// The size in points of a camera layer for a capture size: (720, h·720/w) when h < w, else (w·720/h, 720);
// (0, 0) while either side is unknown (0 or less).
[[nodiscard]] QSizeF cameraElementSize(QSize captureSize);

// Frames per second of the sample times at or after `since`: (count − 1) / (last − first); 0 with fewer than two,
// and 0 when they all share one time.
[[nodiscard]] double measuredFrameRate(const std::vector<double>& sampleTimes, double since);

} // namespace camera
