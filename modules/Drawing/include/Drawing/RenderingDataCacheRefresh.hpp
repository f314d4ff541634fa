#pragma once

#include <Worker/RenderingDataCache.hpp>

#include <CoreDataModel/DrawingData.hpp>
#include <Model/Shape.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace drawing {

// Brings the cache towards exactly these shapes in the background: entries of shapes no longer listed go, new
// shapes are tessellated side by side on the cache's queue and stored one at a time. Work of an earlier refresh
// that starts after this call does no tessellation and drops its shape's entry. Writes "CACHE REMOVED ..."
// lines to the debug log. Called on the main thread.
void update(const std::shared_ptr<worker::RenderingDataCache>& cache, const std::vector<model::Shape>& shapes);

// The cached geometry of the shape, or its fresh tessellation, which is then stored (or its entry removed when
// it has none). Waits for writes queued before it.
[[nodiscard]] std::optional<core_data_model::DrawingRenderingData> renderingData(
    const std::shared_ptr<worker::RenderingDataCache>& cache, const model::Shape& shape);
// The same for each shape, in order, with the cache read once and the missing shapes stored in one write.
[[nodiscard]] std::vector<std::optional<core_data_model::DrawingRenderingData>> renderingData(
    const std::shared_ptr<worker::RenderingDataCache>& cache, const std::vector<model::Shape>& shapes);

} // namespace drawing
