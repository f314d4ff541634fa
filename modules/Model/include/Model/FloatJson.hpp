#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace model::float_json {

// A 32-bit float as the JSON number to write: the double nearest its shortest decimal form, so that 0.1f is written
// as 0.1 rather than 0.10000000149011612. Reading that number back as a float gives the same float. Near the
// largest float the shortest decimal lies beyond it, and readers refuse it; such values are written exactly.
inline double jsonNumber(float value)
{
    std::array<char, 32> text {};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double shortest = 0;
    if (written.ec != std::errc {} || std::from_chars(text.data(), written.ptr, shortest).ec != std::errc {}
        || static_cast<float>(shortest) != value || std::abs(shortest) > std::numeric_limits<float>::max()) {
        return value;
    }
    return shortest;
}

} // namespace model::float_json
