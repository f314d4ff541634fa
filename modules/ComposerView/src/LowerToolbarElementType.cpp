#include <ComposerView/LowerToolbarElementType.hpp>

namespace composer_view {

LowerToolbarElementType lowerToolbarElementType(const model::CompositionDocument& document)
{
    using Kind = model::ComposableElementWrapper::Kind;
    if (!document.selectedComposedElement) {
        return LowerToolbarElementType::unknown;
    }
    const model::ComposableElementWrapper& element = document.selectedComposedElement->element;
    switch (element.kind()) {
    case Kind::cameraElement:
    case Kind::imageElement:
    case Kind::pdfElement:
    case Kind::videoElement:
        return LowerToolbarElementType::raster;
    case Kind::composition:
        return LowerToolbarElementType::project;
    case Kind::drawingSequence:
        return element.drawingSequence()->propGuid ? LowerToolbarElementType::prop
                                                   : LowerToolbarElementType::animation;
    case Kind::textElement:
        return LowerToolbarElementType::text;
    }
    return LowerToolbarElementType::unknown;
}

} // namespace composer_view
