#pragma once

#include <platform/errors/CodedException.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace core_data_model {

// Why a conversion between a stored record and its document value, or the lookup of a record, failed.
enum class ManagedModelError {
    assetURLError,
    cameraPositionInvalid,
    captureTypeInvalid,
    composableElementTypeDoesNotMatch,
    composedElementCountsNotEqual,
    composedElementNotFound,
    compositionNotFound,
    dataLocatorNotFound,
    downcastFailed,
    drawingAndDocumentCountsNotEqual,
    drawingCountsNotEqual,
    drawingDocumentCountsNotEqual,
    drawingDocumentsNotFound,
    drawingNotFound,
    drawingNotLoaded,
    drawingSequenceAlreadyHasDocument,
    drawingSequenceDocumentAlreadyInserted,
    drawingSequenceNotFound,
    drawingsNotFound,
    elementDocumentInvalid,
    elementDocumentNotFound,
    elementNotFound,
    elementTypeDoesNotMatch,
    elementTypeInvalid,
    fontAtlasDataNotFound,
    fontAtlasMakeFailed,
    fontAtlasUnarchiveFailed,
    fontDescriptorNotFound,
    graphicsDataNotFound,
    insertNewObjectType,
    insufficientDictionary,
    invalidRenderingModelType,
    locatorNotFound,
    locatorTypeInvalid,
    managedObjectContextNotFound,
    persistentStoreIdInvalid,
    persistentStoreIdNotFound,
    persistentStoreIdNotMatched,
    persistentStoreIdTypeError,
    renderingDataIndexTypeNotFound,
    renderingDataNotFound,
    renderingModelInvalid,
    renderingModelDataInvalid,
    renderingModelNotFound,
    resourceError,
    selectedDrawingDocumentNotFound,
    temporaryObjectId,
    textNotFound,
    uriRepresentationError,
    uuidError,
    uuidNotFound,
    uuidNotMatched,
};

inline constexpr std::size_t managedModelErrorCount = 52;

// The case's name as written in the enumeration, for messages.
[[nodiscard]] std::string_view name(ManagedModelError error);

// "ManagedModelError.<case>".
[[nodiscard]] std::string describe(ManagedModelError error);

// Carries a ManagedModelError; equal when the cases are.
using ManagedModelException = platform::errors::CodedException<ManagedModelError>;

} // namespace core_data_model

template <> struct std::hash<core_data_model::ManagedModelError> {
    std::size_t operator()(core_data_model::ManagedModelError error) const noexcept
    {
        return std::hash<int>()(static_cast<int>(error));
    }
};
