#pragma once

#include <string>
#include <vector>

namespace bench_support {

// What running a command cost: its wall time, CPU time (user + system, its threads together) and peak resident
// memory, as the kernel counts them for the finished process.
struct ProcessCost {
    int exitCode = -1; // -1 when it could not start or was killed
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

// Runs a command (program first, looked up on the PATH) and waits for it.
ProcessCost runMeasured(const std::vector<std::string>& command);

} // namespace bench_support
