#include <CoreDataModel/ManagedModelError.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <unordered_set>

namespace core_data_model_test {
namespace {

using core_data_model::ManagedModelError;
using core_data_model::ManagedModelException;

// The declaration order is fixed; every case with its position.
constexpr std::array<std::string_view, 52> expectedOrder {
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

TEST(ManagedModelError, CasesKeepTheirDeclarationOrder)
{
    static_assert(core_data_model::managedModelErrorCount == expectedOrder.size());
    for (std::size_t position = 0; position < expectedOrder.size(); ++position) {
        EXPECT_EQ(core_data_model::name(static_cast<ManagedModelError>(position)), expectedOrder[position])
            << "position " << position;
    }
    // A few positions spelled out, so that a shifted list and enumeration cannot agree by accident.
    EXPECT_EQ(static_cast<int>(ManagedModelError::assetURLError), 0);
    EXPECT_EQ(static_cast<int>(ManagedModelError::downcastFailed), 8);
    EXPECT_EQ(static_cast<int>(ManagedModelError::renderingModelInvalid), 41);
    EXPECT_EQ(static_cast<int>(ManagedModelError::renderingModelDataInvalid), 42);
    EXPECT_EQ(static_cast<int>(ManagedModelError::uuidNotMatched), 51);
}

TEST(ManagedModelError, ValuesAreEqualAndHashAlikeExactlyForTheSameCase)
{
    std::unordered_set<ManagedModelError> cases;
    for (std::size_t position = 0; position < expectedOrder.size(); ++position) {
        cases.insert(static_cast<ManagedModelError>(position));
    }
    EXPECT_EQ(cases.size(), expectedOrder.size());
    EXPECT_TRUE(cases.contains(ManagedModelError::uuidError));

    const ManagedModelException thrown(ManagedModelError::temporaryObjectId);
    EXPECT_EQ(thrown, ManagedModelException(ManagedModelError::temporaryObjectId));
    EXPECT_NE(thrown, ManagedModelException(ManagedModelError::persistentStoreIdNotFound));
    EXPECT_EQ(thrown.code(), ManagedModelError::temporaryObjectId);
    EXPECT_STREQ(thrown.what(), "ManagedModelError.temporaryObjectId");
}

} // namespace
} // namespace core_data_model_test
