#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace graphics {

// A closed interval of admitted roots; roots within `Numerical::zeroTolerance` outside it are clamped in.
struct RootRange {
    double min = 0.0;
    double max = 1.0;
};

// Tolerances and solvers shared by the geometry kernel. Everything is static.
class Numerical {
public:
    Numerical() = delete;

    static constexpr double zeroTolerance = 1e-12;
    static constexpr double precisionTolerance = 1.12e-16;
    static constexpr double endMargin = 4e-7;
    static constexpr double pointTolerance = 1e-7;
    static constexpr double coefficientTolerance = 1e-6;
    static constexpr double fineTolerance = 1e-8;
    static constexpr double collinearTolerance = 1e-8;
    // Handle length of a cubic quarter circle of radius 1: 4(sqrt 2 - 1)/3.
    static double circleKappa();

    static bool isZero(double value) { return value >= -zeroTolerance && value <= zeroTolerance; }
    static double clamp(double value, double min, double max)
    {
        return value < min ? min : (value < max ? value : max);
    }

    // b*b - a*c, refined with exact product errors when the two products nearly cancel.
    static double discriminant(double a, double b, double c);

    static std::vector<double> quadraticRoots(double a, double b, double c, std::optional<RootRange> range = {});
    static std::vector<double> cubicRoots(double a, double b, double c, double d, std::optional<RootRange> range = {});
    // Coefficients from the highest degree down.
    static std::vector<double> polynomialRoots(std::vector<double> coefficients, std::optional<RootRange> range = {});

    // Gauss-Legendre quadrature with 2 to 16 points; other counts throw std::invalid_argument.
    static double integrate(const std::function<double(double)>& f, double from, double to, int points);

    // Newton steps kept inside a shrinking bracket, falling back to bisection; the result is clamped to [min, max].
    static double newtonRoot(const std::function<double(double)>& f, const std::function<double(double)>& derivative,
        double start, double min, double max, int iterations, double tolerance);

    // Non-negative Gauss-Legendre nodes on [-1, 1] in ascending order and their weights, ceil(n/2) each.
    static const std::vector<double>& gaussLegendreNodes(int points);
    static const std::vector<double>& gaussLegendreWeights(int points);
};

} // namespace graphics
