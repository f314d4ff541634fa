#include <CoreDataModel/ManagedModelError.hpp>

#include <array>
#include <string>

namespace core_data_model {

namespace {

constexpr std::array<std::string_view, managedModelErrorCount> caseNames {
    "assetURLError",
    "cameraPositionInvalid",
    "captureTypeInvalid",
    "composableElementTypeDoesNotMatch",
    "composedElementCountsNotEqual",
    "composedElementNotFound",
    "compositionNotFound",
    "dataLocatorNotFound",
    "downcastFailed",
    "drawingAndDocumentCountsNotEqual",
    "drawingCountsNotEqual",
    "drawingDocumentCountsNotEqual",
    "drawingDocumentsNotFound",
    "drawingNotFound",
    "drawingNotLoaded",
    "drawingSequenceAlreadyHasDocument",
    "drawingSequenceDocumentAlreadyInserted",
    "drawingSequenceNotFound",
    "drawingsNotFound",
    "elementDocumentInvalid",
    "elementDocumentNotFound",
    "elementNotFound",
    "elementTypeDoesNotMatch",
    "elementTypeInvalid",
    "fontAtlasDataNotFound",
    "fontAtlasMakeFailed",
    "fontAtlasUnarchiveFailed",
    "fontDescriptorNotFound",
    "graphicsDataNotFound",
    "insertNewObjectType",
    "insufficientDictionary",
    "invalidRenderingModelType",
    "locatorNotFound",
    "locatorTypeInvalid",
    "managedObjectContextNotFound",
    "persistentStoreIdInvalid",
    "persistentStoreIdNotFound",
    "persistentStoreIdNotMatched",
    "persistentStoreIdTypeError",
    "renderingDataIndexTypeNotFound",
    "renderingDataNotFound",
    "renderingModelInvalid",
    "renderingModelDataInvalid",
    "renderingModelNotFound",
    "resourceError",
    "selectedDrawingDocumentNotFound",
    "temporaryObjectId",
    "textNotFound",
    "uriRepresentationError",
    "uuidError",
    "uuidNotFound",
    "uuidNotMatched",
};

static_assert(static_cast<std::size_t>(ManagedModelError::uuidNotMatched) + 1 == managedModelErrorCount);

} // namespace

std::string_view name(ManagedModelError error)
{
    return caseNames.at(static_cast<std::size_t>(error));
}

ManagedModelException::ManagedModelException(ManagedModelError error)
    : std::runtime_error("ManagedModelError." + std::string(name(error)))
    , error_(error)
{
}

} // namespace core_data_model
