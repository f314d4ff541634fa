#pragma once

#include <vector>

namespace graphics {

// Zeros of a real polynomial by the Jenkins-Traub three-stage method (coefficients from the highest degree
// down, degree N = size - 1). Fills `realParts` and `imaginaryParts` with N entries, zeros at the origin first,
// then in the order found. Returns the number of zeros found (N on full success, fewer when the iteration gives
// up), or -1 when the leading coefficient is 0 (nothing written).
int realPolynomialRoots(
    const std::vector<double>& coefficients, std::vector<double>& realParts, std::vector<double>& imaginaryParts);

} // namespace graphics
