#include <CoreDataModel/ManagedModelError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace core_data_model {

namespace {

constexpr auto managedModelErrorCases = platform::errors::caseTable<ManagedModelError>("ManagedModelError",
    {
        PLUMO_ENUM_CASE(ManagedModelError, assetURLError),
        PLUMO_ENUM_CASE(ManagedModelError, cameraPositionInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, captureTypeInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, composableElementTypeDoesNotMatch),
        PLUMO_ENUM_CASE(ManagedModelError, composedElementCountsNotEqual),
        PLUMO_ENUM_CASE(ManagedModelError, composedElementNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, compositionNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, dataLocatorNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, downcastFailed),
        PLUMO_ENUM_CASE(ManagedModelError, drawingAndDocumentCountsNotEqual),
        PLUMO_ENUM_CASE(ManagedModelError, drawingCountsNotEqual),
        PLUMO_ENUM_CASE(ManagedModelError, drawingDocumentCountsNotEqual),
        PLUMO_ENUM_CASE(ManagedModelError, drawingDocumentsNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, drawingNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, drawingNotLoaded),
        PLUMO_ENUM_CASE(ManagedModelError, drawingSequenceAlreadyHasDocument),
        PLUMO_ENUM_CASE(ManagedModelError, drawingSequenceDocumentAlreadyInserted),
        PLUMO_ENUM_CASE(ManagedModelError, drawingSequenceNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, drawingsNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, elementDocumentInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, elementDocumentNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, elementNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, elementTypeDoesNotMatch),
        PLUMO_ENUM_CASE(ManagedModelError, elementTypeInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, fontAtlasDataNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, fontAtlasMakeFailed),
        PLUMO_ENUM_CASE(ManagedModelError, fontAtlasUnarchiveFailed),
        PLUMO_ENUM_CASE(ManagedModelError, fontDescriptorNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, graphicsDataNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, insertNewObjectType),
        PLUMO_ENUM_CASE(ManagedModelError, insufficientDictionary),
        PLUMO_ENUM_CASE(ManagedModelError, invalidRenderingModelType),
        PLUMO_ENUM_CASE(ManagedModelError, locatorNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, locatorTypeInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, managedObjectContextNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, persistentStoreIdInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, persistentStoreIdNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, persistentStoreIdNotMatched),
        PLUMO_ENUM_CASE(ManagedModelError, persistentStoreIdTypeError),
        PLUMO_ENUM_CASE(ManagedModelError, renderingDataIndexTypeNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, renderingDataNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, renderingModelInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, renderingModelDataInvalid),
        PLUMO_ENUM_CASE(ManagedModelError, renderingModelNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, resourceError),
        PLUMO_ENUM_CASE(ManagedModelError, selectedDrawingDocumentNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, temporaryObjectId),
        PLUMO_ENUM_CASE(ManagedModelError, textNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, uriRepresentationError),
        PLUMO_ENUM_CASE(ManagedModelError, uuidError),
        PLUMO_ENUM_CASE(ManagedModelError, uuidNotFound),
        PLUMO_ENUM_CASE(ManagedModelError, uuidNotMatched),
    });

static_assert(managedModelErrorCases.isInDeclaredOrder());
static_assert(managedModelErrorCases.size() == managedModelErrorCount);
static_assert(static_cast<std::size_t>(ManagedModelError::uuidNotMatched) + 1 == managedModelErrorCount);

} // namespace

std::string_view name(ManagedModelError error)
{
    return managedModelErrorCases.name(error);
}

std::string describe(ManagedModelError error)
{
    return managedModelErrorCases.describe(error);
}

} // namespace core_data_model
