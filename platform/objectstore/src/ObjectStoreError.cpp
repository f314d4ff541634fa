#include "platform/objectstore/ObjectStoreError.hpp"

#include <platform/errors/CaseTable.hpp>

namespace platform::objectstore {

PLUMO_DESCRIBED_CASES(ObjectStoreError, invalidStoreName, storeOpenFailed, storeRemovalFailed, schemaInvalid,
    unknownEntity, unknownProperty, valueTypeMismatch, objectNotInContext, objectDeleted, invalidObjectUri,
    objectNotFound, transformerNotFound, transformFailed, saveFailed, fetchFailed, invalidFetchRequest)

} // namespace platform::objectstore
