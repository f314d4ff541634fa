#pragma once

#include <Graphics/Point.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Model/Color.hpp>
#include <Model/Shape.hpp>

#include <optional>

namespace graphics {

// The fill tool's region operations. Both spend the chain lists they are given (they are split and linked in
// place), assemble the result into pieces and return the piece whose filled area holds the point, in the colour
// given; nothing when no piece holds it. Throw ValidationException, ShapeException and the errors of the
// intersection and splitting steps.

// The part of the region that lies inside the chains (their intersection).
std::optional<model::Shape> shapeMergingChain(
    const ChainList& regionChains, const ChainList& chains, const model::Color& color, const Point& point);
// The region with the inside of the chains removed (their difference).
std::optional<model::Shape> shapeMergingChainReversed(
    const ChainList& regionChains, const ChainList& chains, const model::Color& color, const Point& point);

} // namespace graphics
