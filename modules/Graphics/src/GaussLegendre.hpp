#pragma once

#include <vector>

namespace graphics::detail {

// Non-negative Gauss-Legendre nodes on [-1, 1] in ascending order with their weights (ceil(n/2) each;
// for odd n the first node is 0). Computed by Newton iteration on the Legendre polynomial to full precision.
struct GaussLegendreRule {
    std::vector<double> nodes;
    std::vector<double> weights;
};

GaussLegendreRule makeGaussLegendreRule(int points);

} // namespace graphics::detail
