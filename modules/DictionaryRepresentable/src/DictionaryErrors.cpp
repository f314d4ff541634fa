#include <DictionaryRepresentable/DictionaryErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace dictionary_representable {

PLUMO_DESCRIBED_CASES(DrawingSequenceDocumentDictionaryError, nilBrushSize, nilDrawingSequence, nilEraserSize,
    nilFillColor, nilFlowerInnerCurvePercent, nilFlowerInnerRadiusPercent, nilFlowerNumberOfPoints,
    nilFlowerOuterCurvePercent, nilGhostAfter, nilGhostBefore, nilLocked, nilPolygonInnerRadiusPercent,
    nilPolygonNumberOfPoints, nilPressureEnabled, nilSelectedToolString, nilViewCenter, nilViewScale,
    unknownSelectedTool)

PLUMO_DESCRIBED_CASES(MaskDocumentError, illegalSelectedTool, nilEllipseOpacity, nilEraseInset, nilEraseOpacity,
    nilEraseSize, nilPaintInset, nilPaintOpacity, nilPaintSize, nilRectangleOpacity, nilSelectedToolValue,
    nilWandSensitivity)

PLUMO_DESCRIBED_CASES(CropDocumentError, nilConstrained)

PLUMO_DESCRIBED_CASES(CameraElementDictionaryError, incorrectType, nilUUID)

PLUMO_DESCRIBED_CASES(ComposedElementDictionaryError, nilAudioLevel, nilElement, nilElementType, nilIsMasked,
    nilLayerIndex, nilRenderingModel, nilRenderingModelType, nilStartTick, nilTrimTick, nilUUID)

PLUMO_DESCRIBED_CASES(CompositionDictionaryError, incorrectType, nilCanvasFrame, nilComposedElements, nilUUID)

PLUMO_DESCRIBED_CASES(DrawingDictionaryError, nilBounds, nilUUID)

PLUMO_DESCRIBED_CASES(DrawingSequenceDictionaryError, incorrectType, nilDrawings, nilFramesPerSecond, nilId, nilStride)

PLUMO_DESCRIBED_CASES(ImageElementDictionaryError, incorrectType, nilBounds, nilId)

PLUMO_DESCRIBED_CASES(PDFElementDictionaryError, incorrectType, nilBounds, nilPageCount, nilId)

PLUMO_DESCRIBED_CASES(TextElementDictionaryError, incorrectType, nilAlignment, nilFontAtlas, nilFontDescriptor,
    nilLayoutRect, nilMargin, nilText, nilTextColor, nilUUID)

PLUMO_DESCRIBED_CASES(VideoElementDictionaryError, incorrectType, nilBounds, nilDuration, nilId)

PLUMO_DESCRIBED_CASES(PDFPageTickDictionaryError, nilPageIndex, nilTick)

PLUMO_DESCRIBED_CASES(DataLocatorError, locatorNotFound, typeNotFound, typeUnknown)

PLUMO_DESCRIBED_CASES(CompositionDocumentDictionaryError, illegalCameraResolution, illegalSelectedComposedElementIndex,
    nilCameraPosition, nilComposition, nilLocked, nilOutputResolution, nilPlayheadTick, nilSelectedLayerIndex,
    nilViewCenter, nilViewScale)

PLUMO_DESCRIBED_CASES(LayerPasteError, unreadableArchive, notALayer, unsafeLocator)

PLUMO_DESCRIBED_CASES(LayerMaskCopyError, copyFailed)

} // namespace dictionary_representable
