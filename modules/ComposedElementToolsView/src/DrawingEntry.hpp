#pragma once

#include <CoreDataModel/DrawingData.hpp>

#include <QByteArray>

#include <cstdint>
#include <utility>

namespace composed_element_tools_view {

// A drawing's stored shapes and geometry as the keyed archive "drawing.dat" beside a copied layer.
[[nodiscard]] QByteArray drawingEntryData(
    const core_data_model::DrawingGraphicsData& graphics, const core_data_model::DrawingRenderingData& rendering);

// Reads an entry back for a pasted drawing of the given version (no thumbnail). Throws
// ComposedElementPasteboardException: unarchiveDrawingEntryFailed, nilDrawingIndexType, drawingIndexTypeInvalid.
[[nodiscard]] std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData>
drawingEntryFromData(const QByteArray& bytes, std::int32_t drawingVersion);

} // namespace composed_element_tools_view
