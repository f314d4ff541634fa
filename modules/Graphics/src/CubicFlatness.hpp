#pragma once

namespace graphics::detail {

// Greatest distance from its chord of the cubic piece a t^3 + b t^2 + c t + d on [0, 1]
// (the chord is a + b + c); 0 for an empty chord.
double cubicFlatness(double ax, double ay, double bx, double by, double cx, double cy);

} // namespace graphics::detail
