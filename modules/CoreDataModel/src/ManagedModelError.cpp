#include <CoreDataModel/ManagedModelError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace core_data_model {

PLUMO_DESCRIBED_CASES(ManagedModelError, assetURLError, cameraPositionInvalid, captureTypeInvalid,
    composableElementTypeDoesNotMatch, composedElementCountsNotEqual, composedElementNotFound, compositionNotFound,
    dataLocatorNotFound, downcastFailed, drawingAndDocumentCountsNotEqual, drawingCountsNotEqual,
    drawingDocumentCountsNotEqual, drawingDocumentsNotFound, drawingNotFound, drawingNotLoaded,
    drawingSequenceAlreadyHasDocument, drawingSequenceDocumentAlreadyInserted, drawingSequenceNotFound,
    drawingsNotFound, elementDocumentInvalid, elementDocumentNotFound, elementNotFound, elementTypeDoesNotMatch,
    elementTypeInvalid, fontAtlasDataNotFound, fontAtlasMakeFailed, fontAtlasUnarchiveFailed, fontDescriptorNotFound,
    graphicsDataNotFound, insertNewObjectType, insufficientDictionary, invalidRenderingModelType, locatorNotFound,
    locatorTypeInvalid, managedObjectContextNotFound, persistentStoreIdInvalid, persistentStoreIdNotFound,
    persistentStoreIdNotMatched, persistentStoreIdTypeError, renderingDataIndexTypeNotFound, renderingDataNotFound,
    renderingModelInvalid, renderingModelDataInvalid, renderingModelNotFound, resourceError,
    selectedDrawingDocumentNotFound, temporaryObjectId, textNotFound, uriRepresentationError, uuidError, uuidNotFound,
    uuidNotMatched)

namespace {

static_assert(ManagedModelErrorCases.size() == managedModelErrorCount);
static_assert(static_cast<std::size_t>(ManagedModelError::uuidNotMatched) + 1 == managedModelErrorCount);

} // namespace

std::string_view name(ManagedModelError error)
{
    return ManagedModelErrorCases.name(error);
}

} // namespace core_data_model
