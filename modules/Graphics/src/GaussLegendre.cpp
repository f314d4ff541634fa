#include "GaussLegendre.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphics::detail {

namespace {

struct LegendreValue {
    double value;
    double derivative;
};

LegendreValue legendre(int n, double x)
{
    double previous = 1.0;
    double current = x;
    for (int k = 2; k <= n; ++k) {
        const double next = ((2.0 * k - 1.0) * x * current - (k - 1.0) * previous) / k;
        previous = current;
        current = next;
    }
    return { current, n * (x * current - previous) / (x * x - 1.0) };
}

} // namespace

GaussLegendreRule makeGaussLegendreRule(int points)
{
    GaussLegendreRule rule;
    const int half = (points + 1) / 2;
    for (int i = 0; i < half; ++i) {
        // Roots counted from the largest one; the classic cosine estimate converges in a few steps.
        double x = std::cos(std::numbers::pi * (i + 0.75) / (points + 0.5));
        LegendreValue p = legendre(points, x);
        for (int step = 0; step < 100; ++step) {
            const double dx = p.value / p.derivative;
            x -= dx;
            p = legendre(points, x);
            if (std::abs(dx) <= 1e-17) {
                break;
            }
        }
        if (std::abs(x) < 1e-15) {
            x = 0.0;
            p = legendre(points, x);
        }
        rule.nodes.push_back(x);
        rule.weights.push_back(2.0 / ((1.0 - x * x) * p.derivative * p.derivative));
    }
    std::reverse(rule.nodes.begin(), rule.nodes.end());
    std::reverse(rule.weights.begin(), rule.weights.end());
    return rule;
}

} // namespace graphics::detail
