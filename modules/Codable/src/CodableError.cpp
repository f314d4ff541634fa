#include <Codable/CodableError.hpp>

namespace codable {

std::string describe(CodableError error)
{
    switch (error) {
    case CodableError::colorDecoderFailed:
        return "colorDecoderFailed: the colour holds none of \"solid\", \"gradient\" and \"clear\"";
    case CodableError::composableElementWrapperDecoderFailed:
        return "composableElementWrapperDecoderFailed: the element holds none of the seven element kinds";
    case CodableError::drawingElementWrapperDecoderFailed:
        return "drawingElementWrapperDecoderFailed: the drawing element holds neither \"shape\" nor \"symbol\"";
    case CodableError::pathElementTypeInvalid:
        return "pathElementTypeInvalid: the path element is none of \"m\", \"l\", \"q\", \"c\" and \"s\"";
    case CodableError::renderingModelNotFound:
        return "renderingModelNotFound: the layer holds no motion model";
    case CodableError::selectedComposedElementIndexInvalid:
        return "selectedComposedElementIndexInvalid: the selected layer position is outside the layers";
    case CodableError::textAlignmentInvalid:
        return "textAlignmentInvalid: the text alignment is none of the five alignments";
    }
    return "unknown CodableError";
}

} // namespace codable
