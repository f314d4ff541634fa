#pragma once

#include <QImage>

namespace platform::text {

// Wider than any text is set, yet within the fixed-point range of line widths.
inline constexpr double unboundedLineWidth = 1.0e6;

// A 1 x 1 paint device at 72 dots per inch, against which fonts are resolved so that one point is one unit.
const QImage& layoutDevice();

} // namespace platform::text
