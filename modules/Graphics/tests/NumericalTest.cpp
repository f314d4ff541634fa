#include "RealPolynomialRoots.hpp"
#include <Graphics/Numerical.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace graphics {
namespace {

struct RootCase {
    const char* name;
    std::vector<double> coefficients; // highest degree first
    std::optional<RootRange> range;
    std::vector<double> expected; // in order
};

void expectRoots(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "root " << i;
    }
}

TEST(Numerical, QuadraticRootsTable)
{
    const std::vector<RootCase> cases {
        { "double root is returned twice", { 1, -2, 1 }, std::nullopt, { 1, 1 } },
        { "no equation", { 0, 0, 5 }, std::nullopt, {} },
        { "tiny leading coefficient solves the line", { 1e-13, 2, -1 }, std::nullopt, { 0.5 } },
        { "complex pair", { 1, 0, 1 }, std::nullopt, {} },
        { "two real roots", { 1, -3, 2 }, std::nullopt, { 2, 1 } },
        { "root just above the range is clamped in", { 1, -(1 + 5e-13), 0 }, RootRange { 0, 1 }, { 1, 0 } },
        { "root beyond the slack is dropped", { 1, -(1 + 2e-12), 0 }, RootRange { 0.5, 1 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRoots(Numerical::quadraticRoots(c.coefficients[0], c.coefficients[1], c.coefficients[2], c.range),
            c.expected, 1e-12);
    }
}

TEST(Numerical, QuadraticRangeSlackIsExact)
{
    // x (x - r) = 0 with r just above 1.
    const auto inside = Numerical::quadraticRoots(1, -(1 + 5e-13), 0, RootRange { 0.5, 1 });
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0], 1.0);
    EXPECT_TRUE(Numerical::quadraticRoots(1, -(1 + 2e-12), 0, RootRange { 0.5, 1 }).empty());
}

TEST(Numerical, TinyQuadraticIsNormalisedBeforeTheDiscriminantTest)
{
    // x^2 + 1 scaled by 1e-10: unscaled, its discriminant -1e-20 would pass as a double root.
    EXPECT_TRUE(Numerical::quadraticRoots(1e-10, 0, 1e-10).empty());
    // x^2 - 2x + 1 scaled the same way keeps its double root.
    const auto roots = Numerical::quadraticRoots(1e-10, -2e-10, 1e-10);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NEAR(roots[0], 1.0, 1e-7);
    EXPECT_NEAR(roots[1], 1.0, 1e-7);
}

TEST(Numerical, CubicRootsTable)
{
    const std::vector<RootCase> cases {
        { "three roots, the iterated one last", { 1, -6, 11, -6 }, std::nullopt, { 3, 2, 1 } },
        { "all zero", { 0, 0, 0, 0 }, std::nullopt, {} },
        { "zero constant gives the root 0 last", { 1, -3, 2, 0 }, std::nullopt, { 2, 1, 0 } },
        { "leading zero is a quadratic", { 0, 1, -3, 2 }, std::nullopt, { 2, 1 } },
        { "range keeps the roots inside", { 1, -6, 11, -6 }, RootRange { 1.5, 2.5 }, { 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRoots(
            Numerical::cubicRoots(c.coefficients[0], c.coefficients[1], c.coefficients[2], c.coefficients[3], c.range),
            c.expected, 1e-9);
    }
}

TEST(Numerical, CubicNormalisationGivesTheSameRootsAtAnyScale)
{
    const auto unit = Numerical::cubicRoots(1, 1, 1, 1);
    const auto tiny = Numerical::cubicRoots(1e-10, 1e-10, 1e-10, 1e-10);
    const auto huge = Numerical::cubicRoots(1e10, 1e10, 1e10, 1e10);
    ASSERT_EQ(unit.size(), 1u);
    expectRoots(tiny, unit, 1e-12);
    expectRoots(huge, unit, 1e-12);
    EXPECT_NEAR(unit[0], -1.0, 1e-12);
}

TEST(Numerical, PolynomialRootsDispatchesByDegree)
{
    const std::vector<RootCase> cases {
        { "leading zeros dropped, linear", { 0, 0, 2, -1 }, std::nullopt, { 0.5 } },
        { "linear root inside the range", { 0, 0, 2, -1 }, RootRange { 0, 1 }, { 0.5 } },
        // The linear case applies the same range as every other degree.
        { "linear root outside the range", { 0, 0, 2, -1 }, RootRange { 0.6, 1 }, {} },
        { "constant has no roots", { 0, 3 }, std::nullopt, {} },
        { "quintic with real roots in range", { 1, -15, 85, -225, 274, -120 }, RootRange { 0, 3.5 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto roots = Numerical::polynomialRoots(c.coefficients, c.range);
        if (c.coefficients.size() == 6) {
            std::sort(roots.begin(), roots.end());
            expectRoots(roots, { 1, 2, 3 }, 1e-9);
        } else {
            expectRoots(roots, c.expected, 1e-12);
        }
    }
}

TEST(Numerical, PolynomialRootsKeepsNearlyRealRootsOnlyWhenThePolynomialVanishes)
{
    // (x^2 + 1)(x - 0.5)(x - 0.25)(x + 2): only the three real roots come back.
    const std::vector<double> coefficients { 1, 1.25, -0.375, 1.5, -1.375, 0.25 };
    auto roots = Numerical::polynomialRoots(coefficients);
    std::sort(roots.begin(), roots.end());
    expectRoots(roots, { -2, 0.25, 0.5 }, 1e-9);
}

TEST(RealPolynomialRoots, FourthRootsOfUnity)
{
    std::vector<double> re;
    std::vector<double> im;
    ASSERT_EQ(realPolynomialRoots({ 1, 0, 0, 0, -1 }, re, im), 4);
    std::vector<std::pair<double, double>> zeros;
    for (int i = 0; i < 4; ++i) {
        zeros.emplace_back(std::round(re[i] * 1e9) / 1e9, std::round(im[i] * 1e9) / 1e9);
    }
    std::sort(zeros.begin(), zeros.end());
    const std::vector<std::pair<double, double>> expected { { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 0 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(zeros[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(zeros[i].second, expected[i].second, 1e-9);
    }
}

TEST(RealPolynomialRoots, ZeroLeadingOrNonFiniteCoefficientsFail)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // A non-finite coefficient once sent the modulus bound's search round forever.
    for (const std::vector<double>& coefficients : { std::vector<double> { 0, 1, 2 },
             std::vector<double> { 1, infinity, 0, 0, 1 }, std::vector<double> { 1, 0, std::nan(""), 0, 1, 2 },
             std::vector<double> { infinity, 1, 0, 0, 1 } }) {
        std::vector<double> re { 7 };
        std::vector<double> im { 7 };
        EXPECT_EQ(realPolynomialRoots(coefficients, re, im), -1);
        EXPECT_EQ(re, std::vector<double> { 7 });
    }
}

TEST(RealPolynomialRoots, ZerosAtTheOriginComeFirst)
{
    // x^2 (x - 1)(x - 2)(x - 3)
    std::vector<double> re;
    std::vector<double> im;
    ASSERT_EQ(realPolynomialRoots({ 1, -6, 11, -6, 0, 0 }, re, im), 5);
    EXPECT_EQ(re[0], 0.0);
    EXPECT_EQ(re[1], 0.0);
    std::vector<double> rest(re.begin() + 2, re.end());
    std::sort(rest.begin(), rest.end());
    expectRoots(rest, { 1, 2, 3 }, 1e-9);
    for (const double part : im) {
        EXPECT_NEAR(part, 0.0, 1e-9);
    }
}

TEST(RealPolynomialRoots, HighDegreeWithWideSpreadCoefficients)
{
    // Roots 1..8 scaled by 1e-3: coefficients span many orders of magnitude.
    std::vector<double> coefficients { 1 };
    for (int r = 1; r <= 8; ++r) {
        std::vector<double> next(coefficients.size() + 1, 0.0);
        for (std::size_t i = 0; i < coefficients.size(); ++i) {
            next[i] += coefficients[i];
            next[i + 1] -= coefficients[i] * r * 1e-3;
        }
        coefficients = next;
    }
    std::vector<double> re;
    std::vector<double> im;
    ASSERT_EQ(realPolynomialRoots(coefficients, re, im), 8);
    std::sort(re.begin(), re.end());
    for (int r = 1; r <= 8; ++r) {
        EXPECT_NEAR(re[r - 1], r * 1e-3, 1e-9);
    }
}

TEST(Numerical, DiscriminantIsExactWhenTheProductsCancel)
{
    // b^2 - a c with b^2 and a c equal up to the last bits.
    const double b = 1.0 + 0x1p-30;
    const double a = 1.0;
    const double c = 1.0 + 0x1p-29; // b^2 = 1 + 2^-29 + 2^-60
    EXPECT_EQ(Numerical::discriminant(a, b, c), 0x1p-60);
    EXPECT_EQ(Numerical::discriminant(1, 3, 2), 7.0);
}

TEST(Numerical, IntegrateIsExactForPolynomialsOfItsDegree)
{
    EXPECT_NEAR(Numerical::integrate([](double t) { return t * t * t; }, 0, 2, 2), 4.0, 1e-14);
    for (int n = 2; n <= 16; ++n) {
        SCOPED_TRACE(n);
        const int degree = 2 * n - 1;
        EXPECT_NEAR(Numerical::integrate([degree](double t) { return std::pow(t, degree); }, 0, 1, n),
            1.0 / (degree + 1), 1e-13);
    }
    EXPECT_THROW(Numerical::integrate([](double t) { return t; }, 0, 1, 17), std::invalid_argument);
}

TEST(Numerical, GaussLegendreTablesMatchThePublishedValues)
{
    EXPECT_NEAR(Numerical::gaussLegendreNodes(2)[0], 0.5773502691896257, 1e-16);
    EXPECT_NEAR(Numerical::gaussLegendreWeights(2)[0], 1.0, 1e-15);
    EXPECT_NEAR(Numerical::gaussLegendreNodes(16)[0], 0.09501250983763744, 1e-16);
    EXPECT_NEAR(Numerical::gaussLegendreWeights(16)[0], 0.1894506104550685, 1e-15);
    EXPECT_EQ(Numerical::gaussLegendreNodes(5)[0], 0.0);
    EXPECT_EQ(Numerical::gaussLegendreNodes(5).size(), 3u);
}

TEST(Numerical, NewtonRootFallsBackToBisectionInsideTheBracket)
{
    const auto f = [](double x) { return x * x * x - 2.0; };
    const auto df = [](double x) { return 3.0 * x * x; };
    EXPECT_NEAR(Numerical::newtonRoot(f, df, 1.0, 0.0, 2.0, 50, 1e-14), std::cbrt(2.0), 1e-12);
    // A start where Newton would jump far outside still converges within [min, max].
    const auto flat = [](double x) { return std::atan(x - 0.3); };
    const auto flatDerivative = [](double x) { return 1.0 / (1.0 + (x - 0.3) * (x - 0.3)); };
    EXPECT_NEAR(Numerical::newtonRoot(flat, flatDerivative, 0.95, 0.0, 1.0, 60, 1e-14), 0.3, 1e-10);
    EXPECT_EQ(Numerical::newtonRoot(f, df, 1.0, 0.0, 1.0, 0, 1e-14), 1.0);
    // A zero derivative (a cusp's speed) or a start that is not a number falls back to bisection, not to NaN.
    const auto cusp = [](double x) { return x * x * x - 0.125; };
    const auto cuspDerivative = [](double x) { return x == 0.0 ? 0.0 : 3.0 * x * x; };
    EXPECT_NEAR(Numerical::newtonRoot(cusp, cuspDerivative, 0.0, 0.0, 1.0, 60, 1e-14), 0.5, 1e-10);
    EXPECT_NEAR(Numerical::newtonRoot(cusp, cuspDerivative, std::nan(""), 0.0, 1.0, 60, 1e-14), 0.5, 1e-10);
    const auto cube = [](double x) { return x * x * x; };
    const auto cubeDerivative = [](double x) { return 3.0 * x * x; };
    EXPECT_EQ(Numerical::newtonRoot(cube, cubeDerivative, 0.0, -1.0, 1.0, 60, 1e-14), 0.0);
    EXPECT_DOUBLE_EQ(Numerical::circleKappa(), 0.5522847498307936);
}

TEST(Numerical, ZeroTestAndClamp)
{
    EXPECT_TRUE(Numerical::isZero(1e-12));
    EXPECT_TRUE(Numerical::isZero(-1e-12));
    EXPECT_FALSE(Numerical::isZero(1.1e-12));
    EXPECT_EQ(Numerical::clamp(-1, 0, 1), 0);
    EXPECT_EQ(Numerical::clamp(2, 0, 1), 1);
    EXPECT_EQ(Numerical::clamp(0.5, 0, 1), 0.5);
}

} // namespace
} // namespace graphics
