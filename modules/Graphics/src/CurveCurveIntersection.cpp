#include <Graphics/Numerical.hpp>
#include <Graphics/Segment.hpp>

#include "IntersectionSteps.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

constexpr double parameterAgreement = 0.001;

// A polynomial in s, lowest degree first.
template <std::size_t N> using Polynomial = std::array<double, N>;

template <std::size_t A, std::size_t B> Polynomial<A + B - 1> multiply(const Polynomial<A>& a, const Polynomial<B>& b)
{
    Polynomial<A + B - 1> product {};
    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B; ++j) {
            product[i + j] += a[i] * b[j];
        }
    }
    return product;
}

struct PowerBasis {
    Point a, b1, b2, b3;
};

PowerBasis powerBasis(const Segment& s)
{
    const auto k = s.coefficients();
    return { { k[6], k[7] }, { k[4], k[5] }, { k[2], k[3] }, { k[0], k[1] } };
}

} // namespace

// Res_t(xI(t) - X(s), yI(t) - Y(s)) through the Bezout matrix of the two cubics in t: only their constant terms
// depend on s, so every entry is a polynomial of degree at most 3 in s and the 3x3 determinant is of degree 9.
// For two cubics the Sylvester determinant is the negated Bezout determinant.
std::vector<double> implicitResultant(const Segment& implicit, const Segment& parametric)
{
    const PowerBasis i = powerBasis(implicit);
    const PowerBasis q = powerBasis(parametric);
    // Coefficients of t^0..t^3 of the two cubics in t, each a polynomial in s.
    std::array<Polynomial<4>, 4> p {};
    std::array<Polynomial<4>, 4> r {};
    p[0] = { i.a.x - q.a.x, -q.b1.x, -q.b2.x, -q.b3.x };
    r[0] = { i.a.y - q.a.y, -q.b1.y, -q.b2.y, -q.b3.y };
    p[1] = { i.b1.x, 0, 0, 0 };
    r[1] = { i.b1.y, 0, 0, 0 };
    p[2] = { i.b2.x, 0, 0, 0 };
    r[2] = { i.b2.y, 0, 0, 0 };
    p[3] = { i.b3.x, 0, 0, 0 };
    r[3] = { i.b3.y, 0, 0, 0 };
    // m(k, l) = p_k r_l - p_l r_k; at most one of k, l is 0, so it stays of degree 3.
    const auto m = [&](std::size_t k, std::size_t l) {
        const bool kVaries = k == 0;
        const std::size_t varying = kVaries ? k : l;
        const std::size_t fixed = kVaries ? l : k;
        Polynomial<4> value {};
        for (std::size_t d = 0; d < 4; ++d) {
            value[d] = p[varying][d] * r[fixed][0] - r[varying][d] * p[fixed][0];
        }
        if (!kVaries) {
            for (double& c : value) {
                c = -c;
            }
        }
        return value;
    };
    // B_ij = sum over k of m(j + k + 1, i - k), k = 0 .. min(i, 2 - j).
    std::array<std::array<Polynomial<4>, 3>, 3> bezout {};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            Polynomial<4> entry {};
            for (std::size_t k = 0; k <= std::min(row, 2 - column); ++k) {
                const auto term = m(column + k + 1, row - k);
                for (std::size_t d = 0; d < 4; ++d) {
                    entry[d] += term[d];
                }
            }
            bezout[row][column] = entry;
        }
    }
    const auto& b = bezout;
    const auto minor = [&](std::size_t r1, std::size_t c1, std::size_t r2, std::size_t c2) {
        const auto first = multiply(b[r1][c1], b[r2][c2]);
        const auto second = multiply(b[r1][c2], b[r2][c1]);
        Polynomial<7> value {};
        for (std::size_t d = 0; d < 7; ++d) {
            value[d] = first[d] - second[d];
        }
        return value;
    };
    const auto t0 = multiply(b[0][0], minor(1, 1, 2, 2));
    const auto t1 = multiply(b[0][1], minor(1, 0, 2, 2));
    const auto t2 = multiply(b[0][2], minor(1, 0, 2, 1));
    std::vector<double> coefficients(10);
    for (std::size_t d = 0; d < 10; ++d) {
        coefficients[9 - d] = -(t0[d] - t1[d] + t2[d]);
    }
    return coefficients;
}

ImplicitPass implicitIntersections(
    const std::shared_ptr<Segment>& implicit, const std::shared_ptr<Segment>& parametric, bool swapped)
{
    std::vector<double> coefficients = implicitResultant(*implicit, *parametric);
    const double leading = coefficients.front();
    if (std::abs(leading) > 1.0) {
        for (double& c : coefficients) {
            c /= leading;
        }
    }
    const std::vector<double> roots = Numerical::polynomialRoots(coefficients, RootRange { 0.0, 1.0 });
    ImplicitPass pass;
    if (roots.empty()) {
        return pass;
    }
    const PowerBasis i = powerBasis(*implicit);
    const PowerBasis q = powerBasis(*parametric);
    pass.sects.emplace();
    for (const double s : roots) {
        const Point onParametric = ((q.b3 * s + q.b2) * s + q.b1) * s + q.a;
        const auto tx = Numerical::cubicRoots(i.b3.x, i.b2.x, i.b1.x, i.a.x - onParametric.x, RootRange { 0.0, 1.0 });
        const auto ty = Numerical::cubicRoots(i.b3.y, i.b2.y, i.b1.y, i.a.y - onParametric.y, RootRange { 0.0, 1.0 });
        std::optional<double> t;
        double leastDifference = std::numeric_limits<double>::infinity();
        double best = 0.0;
        for (const double x : tx) {
            for (const double y : ty) {
                if (std::abs(x - y) < leastDifference) {
                    leastDifference = std::abs(x - y);
                    best = (x + y) / 2.0;
                }
            }
        }
        if (leastDifference < parameterAgreement) {
            t = best;
        } else {
            pass.allMatched = false;
        }
        if (swapped) {
            pass.sects->push_back({ parametric, implicit, s, t });
        } else {
            pass.sects->push_back({ implicit, parametric, t, s });
        }
    }
    return pass;
}

void detail::intersectCurves(const std::shared_ptr<Segment>& thisSegment, const std::shared_ptr<Segment>& thatSegment,
    LocationList& list, const IntersectionSettings& settings)
{
    const auto record = [&](const std::vector<Sect>& sects) {
        for (const Sect& sect : sects) {
            detail::recordIntersection(list, settings, { sect.thisSegment, sect.thisT, std::nullopt },
                { sect.thatSegment, sect.thatT, std::nullopt }, false);
        }
    };
    // The longer curve is implicitised, so the degree-9 polynomial runs in the shorter curve's parameter.
    const bool thisImplicit = thisSegment->length() >= thatSegment->length();
    const ImplicitPass first = thisImplicit ? implicitIntersections(thisSegment, thatSegment, false)
                                            : implicitIntersections(thatSegment, thisSegment, true);
    if (first.allMatched) {
        record(first.sects.value_or(std::vector<Sect> {}));
        return;
    }
    const ImplicitPass second = thisImplicit ? implicitIntersections(thatSegment, thisSegment, true)
                                             : implicitIntersections(thisSegment, thatSegment, false);
    if (second.allMatched) {
        record(second.sects.value_or(std::vector<Sect> {}));
        return;
    }
    std::optional<std::vector<Sect>> merged;
    for (const auto* pass : { &first, &second }) {
        for (const Sect& sect : pass->sects.value_or(std::vector<Sect> {})) {
            mergeSect(sect, merged);
        }
    }
    record(merged.value_or(std::vector<Sect> {}));
}

} // namespace graphics
