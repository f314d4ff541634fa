#pragma once

#include <Model/Shape.hpp>

#include <vector>

namespace graphics {

// The eraser: the shape with the eraser's filled area removed, as the pieces that remain (smallest first, in
// the shape's colour, without analysis). The shape itself, unchanged, when the eraser misses it or the shape's
// analysis failed; no piece when it covers the shape. Works on copies of both shapes' loops. Throws ValidationException, ShapeException and
// the errors of the intersection and splitting steps.
std::vector<model::Shape> subtracting(const model::Shape& shape, const model::Shape& eraser);

} // namespace graphics
