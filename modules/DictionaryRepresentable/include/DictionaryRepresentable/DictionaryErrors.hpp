#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace dictionary_representable {

// Each reader throws the case of the first required key, in its reading order, that is missing or unusable.

enum class DrawingSequenceDocumentDictionaryError {
    nilBrushSize,
    nilDrawingSequence,
    nilEraserSize,
    nilFillColor,
    nilFlowerInnerCurvePercent,
    nilFlowerInnerRadiusPercent,
    nilFlowerNumberOfPoints,
    nilFlowerOuterCurvePercent,
    nilGhostAfter,
    nilGhostBefore,
    nilLocked,
    nilPolygonInnerRadiusPercent,
    nilPolygonNumberOfPoints,
    nilPressureEnabled,
    nilSelectedToolString,
    nilViewCenter,
    nilViewScale,
    unknownSelectedTool,
};

enum class MaskDocumentError {
    illegalSelectedTool,
    nilEllipseOpacity,
    nilEraseInset,
    nilEraseOpacity,
    nilEraseSize,
    nilPaintInset,
    nilPaintOpacity,
    nilPaintSize,
    nilRectangleOpacity,
    nilSelectedToolValue,
    nilWandSensitivity,
};

enum class CropDocumentError { nilConstrained };

enum class CameraElementDictionaryError { incorrectType, nilUUID };

enum class ComposedElementDictionaryError {
    nilAudioLevel,
    nilElement,
    nilElementType,
    nilIsMasked,
    nilLayerIndex,
    nilRenderingModel,
    nilRenderingModelType,
    nilStartTick,
    nilTrimTick,
    nilUUID,
};

enum class CompositionDictionaryError { incorrectType, nilCanvasFrame, nilComposedElements, nilUUID };

enum class DrawingDictionaryError { nilBounds, nilUUID };

enum class DrawingSequenceDictionaryError { incorrectType, nilDrawings, nilFramesPerSecond, nilId, nilStride };

enum class ImageElementDictionaryError { incorrectType, nilBounds, nilId };

enum class PDFElementDictionaryError { incorrectType, nilBounds, nilPageCount, nilId };

enum class TextElementDictionaryError {
    incorrectType,
    nilAlignment,
    nilFontAtlas,
    nilFontDescriptor,
    nilLayoutRect,
    nilMargin,
    nilText,
    nilTextColor,
    nilUUID,
};

enum class VideoElementDictionaryError { incorrectType, nilBounds, nilDuration, nilId };

enum class PDFPageTickDictionaryError { nilPageIndex, nilTick };

enum class DataLocatorError { locatorNotFound, typeNotFound, typeUnknown };

enum class CompositionDocumentDictionaryError {
    illegalCameraResolution,
    illegalSelectedComposedElementIndex,
    nilCameraPosition,
    nilComposition,
    nilLocked,
    nilOutputResolution,
    nilPlayheadTick,
    nilSelectedLayerIndex,
    nilViewCenter,
    nilViewScale,
};

// Why clipboard bytes gave no layer beyond the dictionary readers' own errors.
enum class LayerPasteError {
    // The bytes are no keyed archive the hardened reader accepts (damaged, too large or too deep, a class
    // outside the allowed ones).
    unreadableArchive,
    // The archive's root is not a string-keyed dictionary.
    notALayer,
    // The "dataLocator", or one of the "nestedDataLocators", names a file outside the folder its kind allows (or
    // a nested one is filed under something that is no uuid).
    unsafeLocator,
};

// A masked layer read from a dictionary gets a copy of the mask file of the layer it was written from; the
// copy could not be made (nothing of the read is kept then).
enum class LayerMaskCopyError { copyFailed };

[[nodiscard]] std::string describe(DrawingSequenceDocumentDictionaryError error);
[[nodiscard]] std::string describe(MaskDocumentError error);
[[nodiscard]] std::string describe(CropDocumentError error);
[[nodiscard]] std::string describe(CameraElementDictionaryError error);
[[nodiscard]] std::string describe(ComposedElementDictionaryError error);
[[nodiscard]] std::string describe(CompositionDictionaryError error);
[[nodiscard]] std::string describe(DrawingDictionaryError error);
[[nodiscard]] std::string describe(DrawingSequenceDictionaryError error);
[[nodiscard]] std::string describe(ImageElementDictionaryError error);
[[nodiscard]] std::string describe(PDFElementDictionaryError error);
[[nodiscard]] std::string describe(TextElementDictionaryError error);
[[nodiscard]] std::string describe(VideoElementDictionaryError error);
[[nodiscard]] std::string describe(PDFPageTickDictionaryError error);
[[nodiscard]] std::string describe(DataLocatorError error);
[[nodiscard]] std::string describe(CompositionDocumentDictionaryError error);
[[nodiscard]] std::string describe(LayerPasteError error);
[[nodiscard]] std::string describe(LayerMaskCopyError error);

template <typename Error> using DictionaryException = platform::errors::CodedException<Error>;

using DrawingSequenceDocumentDictionaryException = DictionaryException<DrawingSequenceDocumentDictionaryError>;
using MaskDocumentException = DictionaryException<MaskDocumentError>;
using CropDocumentException = DictionaryException<CropDocumentError>;
using CameraElementDictionaryException = DictionaryException<CameraElementDictionaryError>;
using ComposedElementDictionaryException = DictionaryException<ComposedElementDictionaryError>;
using CompositionDictionaryException = DictionaryException<CompositionDictionaryError>;
using DrawingDictionaryException = DictionaryException<DrawingDictionaryError>;
using DrawingSequenceDictionaryException = DictionaryException<DrawingSequenceDictionaryError>;
using ImageElementDictionaryException = DictionaryException<ImageElementDictionaryError>;
using PDFElementDictionaryException = DictionaryException<PDFElementDictionaryError>;
using TextElementDictionaryException = DictionaryException<TextElementDictionaryError>;
using VideoElementDictionaryException = DictionaryException<VideoElementDictionaryError>;
using PDFPageTickDictionaryException = DictionaryException<PDFPageTickDictionaryError>;
using DataLocatorException = DictionaryException<DataLocatorError>;
using CompositionDocumentDictionaryException = DictionaryException<CompositionDocumentDictionaryError>;
using LayerPasteException = DictionaryException<LayerPasteError>;
using LayerMaskCopyException = DictionaryException<LayerMaskCopyError>;

} // namespace dictionary_representable
