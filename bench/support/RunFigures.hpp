#pragma once

#include <vector>

namespace bench_support {

// The machine's load average over the last minute, -1 when it cannot be read.
double loadAverage();

// The middle value (the mean of the two middle ones for an even count); the values must not be empty.
double median(std::vector<double> values);

} // namespace bench_support
