#include "RealPolynomialRoots.hpp"
#include <Graphics/Numerical.hpp>

#include "GaussLegendre.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace graphics {

namespace {

constexpr double splitFactor = 134217729.0; // 2^27 + 1, Veltkamp-Dekker splitting

struct SplitDouble {
    double hi;
    double lo;
};

SplitDouble split(double v)
{
    const double x = v * splitFactor;
    const double hi = (v - x) + x;
    return { hi, v - hi };
}

// A power of two that brings the largest coefficient near 1, when it is far from it.
std::optional<double> normalisationFactor(std::initializer_list<double> values)
{
    double largest = 0.0;
    for (const double v : values) {
        largest = std::max(largest, std::abs(v));
    }
    if ((largest > 0.0 && largest < Numerical::fineTolerance) || largest > 1.0 / Numerical::fineTolerance) {
        const double factor = std::pow(2.0, -std::round(std::log2(largest)));
        if (factor != 0.0) {
            return factor;
        }
    }
    return std::nullopt;
}

// Appends a root when admitted by the range, clamped into it.
void addRoot(std::vector<double>& roots, double x, const std::optional<RootRange>& range)
{
    if (!range) {
        roots.push_back(x);
    } else if (x > range->min - Numerical::zeroTolerance && x < range->max + Numerical::zeroTolerance) {
        roots.push_back(Numerical::clamp(x, range->min, range->max));
    }
}

const detail::GaussLegendreRule& gaussLegendreRule(int points)
{
    static const std::array<detail::GaussLegendreRule, 15> rules = [] {
        std::array<detail::GaussLegendreRule, 15> made;
        for (int n = 2; n <= 16; ++n) {
            made[n - 2] = detail::makeGaussLegendreRule(n);
        }
        return made;
    }();
    if (points < 2 || points > 16) {
        throw std::invalid_argument("Gauss-Legendre integration takes 2 to 16 points");
    }
    return rules[points - 2];
}

} // namespace

double Numerical::circleKappa()
{
    static const double kappa = 4.0 * (std::sqrt(2.0) - 1.0) / 3.0;
    return kappa;
}

double Numerical::discriminant(double a, double b, double c)
{
    const double d = b * b - a * c;
    const double e = b * b + a * c;
    if (3.0 * std::abs(d) >= e) {
        return d;
    }
    const SplitDouble sa = split(a);
    const SplitDouble sb = split(b);
    const SplitDouble sc = split(c);
    const double p = b * b;
    const double dp = sb.lo * sb.lo + ((sb.hi * sb.hi - p) + 2.0 * sb.hi * sb.lo);
    const double q = a * c;
    const double dq = sa.lo * sc.lo + (sa.lo * sc.hi + ((sa.hi * sc.hi - q) + sa.hi * sc.lo));
    return d + (dp - dq);
}

std::vector<double> Numerical::quadraticRoots(double a, double b, double c, std::optional<RootRange> range)
{
    double x1 = std::numeric_limits<double>::quiet_NaN();
    double x2 = std::numeric_limits<double>::quiet_NaN();
    bool hasX2 = false;
    if (std::abs(a) < zeroTolerance) {
        if (std::abs(b) < zeroTolerance) {
            return {};
        }
        x1 = -c / b;
    } else {
        double halfB = -b / 2.0;
        double d = discriminant(a, halfB, c);
        if (d != 0.0 && std::abs(d) < precisionTolerance) {
            if (const auto factor = normalisationFactor({ a, halfB, c })) {
                a *= *factor;
                halfB *= *factor;
                c *= *factor;
                d = discriminant(a, halfB, c);
            }
        }
        if (d < -precisionTolerance) {
            return {};
        }
        const double q = d < 0.0 ? 0.0 : std::sqrt(d);
        const double r = halfB < 0.0 ? halfB - q : halfB + q;
        if (r != 0.0) {
            x1 = r / a;
            x2 = c / r;
        } else {
            x1 = c / a;
            x2 = -x1;
        }
        hasX2 = true;
    }
    std::vector<double> roots;
    if (std::isfinite(x1)) {
        addRoot(roots, x1, range);
    }
    if (hasX2 && std::isfinite(x2)) {
        addRoot(roots, x2, range);
    }
    return roots;
}

std::vector<double> Numerical::cubicRoots(double a, double b, double c, double d, std::optional<RootRange> range)
{
    if (a == 0.0 && b == 0.0 && c == 0.0 && d == 0.0) {
        return {};
    }
    if (const auto factor = normalisationFactor({ a, b, c, d })) {
        a *= *factor;
        b *= *factor;
        c *= *factor;
        d *= *factor;
    }
    double x = std::numeric_limits<double>::quiet_NaN();
    double b1 = 0.0;
    double c2 = 0.0;
    if (std::abs(a) < zeroTolerance) {
        a = b;
        b1 = c;
        c2 = d;
    } else if (std::abs(d) < zeroTolerance) {
        b1 = b;
        c2 = c;
        x = 0.0;
    } else {
        double q = 0.0;
        double qd = 0.0;
        const auto evaluate = [&](double at) {
            b1 = a * at + b;
            c2 = b1 * at + c;
            qd = (a * at + b1) * at + c2;
            q = c2 * at + d;
        };
        const double x0 = -(b / a) / 3.0;
        evaluate(x0);
        const double t = q / a;
        double r = std::cbrt(std::abs(t));
        const double s = t < 0.0 ? -1.0 : 1.0;
        const double td = -qd / a;
        if (td > 0.0) {
            r = 1.324717957244746 * std::max(r, std::sqrt(td));
        }
        double x1 = x0 - s * r;
        if (x1 != x0) {
            do {
                x = x1;
                evaluate(x);
                x1 = qd == 0.0 ? x : x - q / qd / 1.0000000000000002;
            } while (s * x1 > s * x);
            if (std::abs(a) * x * x > std::abs(d / x)) {
                c2 = -d / x;
                b1 = (c2 - c) / x;
            }
        } else {
            x = x0;
        }
    }
    std::vector<double> roots = quadraticRoots(a, b1, c2, range);
    if (std::isfinite(x) && std::none_of(roots.begin(), roots.end(), [x](double root) { return root == x; })) {
        addRoot(roots, x, range);
    }
    return roots;
}

std::vector<double> Numerical::polynomialRoots(std::vector<double> coefficients, std::optional<RootRange> range)
{
    const auto firstKept = std::find_if(
        coefficients.begin(), coefficients.end(), [](double coefficient) { return !isZero(coefficient); });
    coefficients.erase(coefficients.begin(), firstKept);
    const auto& c = coefficients;
    switch (c.size()) {
    case 0:
    case 1:
        return {};
    case 2: {
        // The linear case keeps to the same range as every other degree.
        std::vector<double> roots;
        addRoot(roots, -c[1] / c[0], range);
        return roots;
    }
    case 3:
        return quadraticRoots(c[0], c[1], c[2], range);
    case 4:
        return cubicRoots(c[0], c[1], c[2], c[3], range);
    default:
        break;
    }
    std::vector<double> realParts;
    std::vector<double> imaginaryParts;
    const int found = realPolynomialRoots(c, realParts, imaginaryParts);
    std::vector<double> roots;
    for (int i = 0; i < found; ++i) {
        const double x = realParts[i];
        bool accepted = imaginaryParts[i] == 0.0;
        if (!accepted && std::abs(imaginaryParts[i]) < pointTolerance) {
            double value = 0.0;
            for (const double coefficient : c) {
                value = value * x + coefficient;
            }
            accepted = std::abs(value) < zeroTolerance;
        }
        if (accepted) {
            addRoot(roots, x, range);
        }
    }
    return roots;
}

double Numerical::integrate(const std::function<double(double)>& f, double from, double to, int points)
{
    const auto& rule = gaussLegendreRule(points);
    const double h = (to - from) / 2.0;
    const double m = from + h;
    double sum = 0.0;
    int i = 0;
    if (points % 2 == 1) {
        sum = rule.weights[0] * f(m);
        i = 1;
    }
    for (; i < (points + 1) / 2; ++i) {
        sum += rule.weights[i] * (f(m + h * rule.nodes[i]) + f(m - h * rule.nodes[i]));
    }
    return h * sum;
}

double Numerical::newtonRoot(const std::function<double(double)>& f, const std::function<double(double)>& derivative,
    double start, double min, double max, int iterations, double tolerance)
{
    double x = std::isfinite(start) ? start : (min + max) / 2.0;
    double lower = min;
    double upper = max;
    for (int i = 0; i < iterations; ++i) {
        const double fx = f(x);
        const double step = fx / derivative(x);
        if (!std::isfinite(step)) {
            // A flat point (a cusp's zero speed) gives no Newton step: halve the bracket instead.
            if (fx == 0.0) {
                break;
            }
            (fx > 0.0 ? upper : lower) = x;
            x = (lower + upper) / 2.0;
            continue;
        }
        const double candidate = x - step;
        if (std::abs(step) < tolerance) {
            x = candidate;
            break;
        }
        if (fx > 0.0) {
            upper = x;
            x = candidate <= lower ? (lower + upper) / 2.0 : candidate;
        } else {
            lower = x;
            x = candidate >= upper ? (lower + upper) / 2.0 : candidate;
        }
    }
    return clamp(x, min, max);
}

const std::vector<double>& Numerical::gaussLegendreNodes(int points)
{
    return gaussLegendreRule(points).nodes;
}

const std::vector<double>& Numerical::gaussLegendreWeights(int points)
{
    return gaussLegendreRule(points).weights;
}

} // namespace graphics
