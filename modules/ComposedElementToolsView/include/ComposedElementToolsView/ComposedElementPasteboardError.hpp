#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace composed_element_tools_view {

// Why a copy or paste of a layer failed, beyond the errors of the store, the archives and the files.
enum class ComposedElementPasteboardError {
    composedElementUnarchiveFailed,
    dataLocatorNotFound,
    drawingArchiverFailed,
    drawingIndexTypeInvalid,
    nilAssetURL,
    nilComposedElement,
    nilComposedElementData,
    nilComposedElementPasteboard,
    nilDrawingIndexCount,
    nilDrawingIndexData,
    nilDrawingIndexType,
    nilDrawingGraphicsData,
    nilDrawingRenderingData,
    nilDrawingShapesData,
    nilDrawingVertexData,
    nilGraphicsData,
    nilIndexData,
    nilManagedDrawing,
    nilMaskURL,
    nilRenderingData,
    nilShapesData,
    nilVertexData,
    originalUUIDNotFound,
    unarchiveDrawingEntryFailed,
};

[[nodiscard]] std::string describe(ComposedElementPasteboardError error);

using ComposedElementPasteboardException = platform::errors::CodedException<ComposedElementPasteboardError>;

} // namespace composed_element_tools_view
