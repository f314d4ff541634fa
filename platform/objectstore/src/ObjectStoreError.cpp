#include "platform/objectstore/ObjectStoreError.hpp"

#include <platform/errors/CaseTable.hpp>

namespace platform::objectstore {
namespace {

constexpr auto objectStoreErrorCases = platform::errors::caseTable<ObjectStoreError>("ObjectStoreError",
    {
        PLUMO_ENUM_CASE(ObjectStoreError, invalidStoreName),
        PLUMO_ENUM_CASE(ObjectStoreError, storeOpenFailed),
        PLUMO_ENUM_CASE(ObjectStoreError, storeRemovalFailed),
        PLUMO_ENUM_CASE(ObjectStoreError, schemaInvalid),
        PLUMO_ENUM_CASE(ObjectStoreError, unknownEntity),
        PLUMO_ENUM_CASE(ObjectStoreError, unknownProperty),
        PLUMO_ENUM_CASE(ObjectStoreError, valueTypeMismatch),
        PLUMO_ENUM_CASE(ObjectStoreError, objectNotInContext),
        PLUMO_ENUM_CASE(ObjectStoreError, objectDeleted),
        PLUMO_ENUM_CASE(ObjectStoreError, invalidObjectUri),
        PLUMO_ENUM_CASE(ObjectStoreError, objectNotFound),
        PLUMO_ENUM_CASE(ObjectStoreError, transformerNotFound),
        PLUMO_ENUM_CASE(ObjectStoreError, transformFailed),
        PLUMO_ENUM_CASE(ObjectStoreError, saveFailed),
        PLUMO_ENUM_CASE(ObjectStoreError, fetchFailed),
        PLUMO_ENUM_CASE(ObjectStoreError, invalidFetchRequest),
    });
static_assert(objectStoreErrorCases.isInDeclaredOrder());

} // namespace

std::string describe(ObjectStoreError error)
{
    return objectStoreErrorCases.describe(error);
}

} // namespace platform::objectstore
