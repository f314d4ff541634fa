#pragma once

#include <CoreDataModel/DrawingData.hpp>
#include <Model/Shape.hpp>

#include <optional>
#include <vector>

namespace drawing {

// The triangles of one shape for the GPU: all its paths flattened within half a unit as contours of one
// even-odd tessellation, each vertex carrying the fill's premultiplied colour at its position (zero for clear).
// 16-bit indexes up to and including 65,536 vertices. Nothing when there are no triangles, or when a point or
// handle is not finite (no such number reaches the tessellator or the GPU). Safe on any thread.
[[nodiscard]] std::optional<core_data_model::DrawingRenderingData> renderingData(const model::Shape& shape);

// The parts that have both indexes and vertices, joined in order: each part's indexes raised by the vertices
// before it, 16-bit while the total stays below 65,536 vertices. An empty list gives 16-bit and two empty blocks.
[[nodiscard]] core_data_model::DrawingRenderingData merging(
    const std::vector<core_data_model::DrawingRenderingData>& parts);

} // namespace drawing
