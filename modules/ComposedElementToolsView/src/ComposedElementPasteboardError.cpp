#include <ComposedElementToolsView/ComposedElementPasteboardError.hpp>

namespace composed_element_tools_view {

std::string describe(ComposedElementPasteboardError error)
{
    using E = ComposedElementPasteboardError;
    switch (error) {
    case E::composedElementUnarchiveFailed:
        return "composedElementUnarchiveFailed";
    case E::dataLocatorNotFound:
        return "dataLocatorNotFound";
    case E::drawingArchiverFailed:
        return "drawingArchiverFailed";
    case E::drawingIndexTypeInvalid:
        return "drawingIndexTypeInvalid";
    case E::nilAssetURL:
        return "nilAssetURL";
    case E::nilComposedElement:
        return "nilComposedElement";
    case E::nilComposedElementData:
        return "nilComposedElementData";
    case E::nilComposedElementPasteboard:
        return "nilComposedElementPasteboard";
    case E::nilDrawingIndexCount:
        return "nilDrawingIndexCount";
    case E::nilDrawingIndexData:
        return "nilDrawingIndexData";
    case E::nilDrawingIndexType:
        return "nilDrawingIndexType";
    case E::nilDrawingGraphicsData:
        return "nilDrawingGraphicsData";
    case E::nilDrawingRenderingData:
        return "nilDrawingRenderingData";
    case E::nilDrawingShapesData:
        return "nilDrawingShapesData";
    case E::nilDrawingVertexData:
        return "nilDrawingVertexData";
    case E::nilGraphicsData:
        return "nilGraphicsData";
    case E::nilIndexData:
        return "nilIndexData";
    case E::nilManagedDrawing:
        return "nilManagedDrawing";
    case E::nilMaskURL:
        return "nilMaskURL";
    case E::nilRenderingData:
        return "nilRenderingData";
    case E::nilShapesData:
        return "nilShapesData";
    case E::nilVertexData:
        return "nilVertexData";
    case E::originalUUIDNotFound:
        return "originalUUIDNotFound";
    case E::unarchiveDrawingEntryFailed:
        return "unarchiveDrawingEntryFailed";
    }
    return "ComposedElementPasteboardError";
}

} // namespace composed_element_tools_view
