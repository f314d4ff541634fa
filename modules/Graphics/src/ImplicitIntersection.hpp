#pragma once

#include "Sect.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace graphics {

class Segment;

// One pass of the curve-curve intersection: the implicit curve's equation with the parametric curve substituted.
struct ImplicitPass {
    // Absent when the polynomial has no root in [0, 1].
    std::optional<std::vector<Sect>> sects;
    // Every root found the implicit curve's parameter (also true without roots).
    bool allMatched = true;
};

// `swapped` is true when the implicit segment is the `that` side of the intersection call; the candidates are
// oriented like the call either way.
ImplicitPass implicitIntersections(
    const std::shared_ptr<Segment>& implicit, const std::shared_ptr<Segment>& parametric, bool swapped);

// Coefficients, highest degree first, of Res_t(xI(t) - X(s), yI(t) - Y(s)): the Sylvester resultant of the
// implicit curve's coordinate cubics against the parametric curve's point, a polynomial of degree 9 in s.
std::vector<double> implicitResultant(const Segment& implicit, const Segment& parametric);

} // namespace graphics
