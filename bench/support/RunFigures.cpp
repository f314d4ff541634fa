#include "RunFigures.hpp"

#include <algorithm>
#include <fstream>

namespace bench_support {

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double load = -1;
    return file >> load ? load : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench_support
