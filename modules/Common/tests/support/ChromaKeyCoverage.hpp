#pragma once

#include <Common/ChromaFilter.hpp>

#include <QColor>

#include <algorithm>
#include <cmath>

namespace common::testing {

// How much of a colour the key leaves, computed apart from the renderers to check them: smoothstep over the
// colour's CbCr distance from the key's, between the threshold and the threshold plus the smoothing.
inline double keyCoverage(const ChromaFilter& filter, const QColor& colour)
{
    const double r = colour.redF();
    const double g = colour.greenF();
    const double b = colour.blueF();
    const double cr = 0.5 * r - 0.418687589 * g - 0.081312411 * b;
    const double cb = -0.168735892 * r - 0.331264108 * g + 0.5 * b;
    const double d = std::hypot(cr - filter.maskCr(), cb - filter.maskCb());
    const double t = std::clamp((d - filter.threshold()) / filter.smoothing(), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace common::testing
