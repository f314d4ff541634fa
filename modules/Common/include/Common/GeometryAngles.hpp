#pragma once

namespace common {

// The angle that differs from `angle` by a whole number of turns (2π) and lies closest to `reference`;
// a tie keeps the candidate with fewer whole turns. Radians.
double closestEquivalentAngle(double reference, double angle);

// t² / (t² + (1 − t)²): 0 at 0, 0.5 at 0.5, 1 at 1.
double easeInOut(double t);

} // namespace common
