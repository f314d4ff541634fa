#pragma once

#include <CoreDataModel/DrawingData.hpp>

#include <QByteArray>

#include <cstdint>
#include <utility>

// A drawing's stored geometry as a package entry: a keyed archive of {"shapesData", "indexCount", "indexType",
// "indexData"?, "vertexData"?}.
namespace corvale::drawing_entry {

// Without shapes data the key is left out.
[[nodiscard]] QByteArray archived(
    const core_data_model::DrawingGraphicsData& graphics, const core_data_model::DrawingRenderingData& rendering);

// Reads an entry for a drawing of the given version; the graphics data carries no thumbnail. Throws
// CorvaleImportException: unarchiveDrawingEntryFailed, nilDrawingShapesData, nilDrawingIndexType,
// drawingIndexTypeUnknown, and packageRejected for shapes that do not read and for geometry that does not add
// up (ragged byte counts, a partial triangle, an index past the vertices, a coordinate that is not finite).
[[nodiscard]] std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData> read(
    const QByteArray& bytes, std::int32_t drawingVersion);

} // namespace corvale::drawing_entry
