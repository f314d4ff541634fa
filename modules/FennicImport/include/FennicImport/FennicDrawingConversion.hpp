#pragma once

#include <FennicModel/FennicDrawing.hpp>

#include <Model/Color.hpp>
#include <Model/Drawing.hpp>
#include <Model/Shape.hpp>

#include <memory>
#include <vector>

namespace graphics {
class LoopLeaf;
}

namespace fennic_import {

// One drawing of the product as a drawing of the document model: the layers' shapes in order, only their fills and
// closed contours, each split along its containment tree into outlines with the holes directly inside them. Never
// fails: a shape that breaks the contour rules is left out.
[[nodiscard]] model::Drawing convertDrawing(const fennic_model::FennicDrawing& drawing);
[[nodiscard]] std::vector<model::Shape> convertShape(const fennic_model::FennicShape& shape);

// An outline with its holes, followed by the islands inside those holes, depth first. Throw
// FennicConversionException (outerPathError, innerPathError).
[[nodiscard]] std::vector<model::Shape> convertOuterLoop(const graphics::LoopLeaf& loop, const model::Color& color);
[[nodiscard]] std::vector<model::Shape> convertIslands(
    const std::vector<std::shared_ptr<graphics::LoopLeaf>>& holes, const model::Color& color);

} // namespace fennic_import
