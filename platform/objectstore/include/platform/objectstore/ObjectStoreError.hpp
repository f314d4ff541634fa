#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::objectstore {

enum class ObjectStoreError {
    // A store name other than "plumo3" or UUID text.
    invalidStoreName,
    // The database file could not be opened, created or brought up to the schema.
    storeOpenFailed,
    // A closed store's files could not all be deleted.
    storeRemovalFailed,
    // The schema described in code contradicts itself (names, inverses, transformers).
    schemaInvalid,
    unknownEntity,
    unknownProperty,
    // A value of the wrong kind for an attribute, or a number outside the attribute's range.
    valueTypeMismatch,
    // An object used with a context it does not belong to, or whose context is gone.
    objectNotInContext,
    // A relationship set to an object that is marked deleted.
    objectDeleted,
    // Text that is not an object URI of this layer.
    invalidObjectUri,
    // An object ID or URI whose row does not exist (never saved, deleted, or of another store).
    objectNotFound,
    transformerNotFound,
    // A value transformer refused a value.
    transformFailed,
    // The save transaction failed; the context keeps its changes.
    saveFailed,
    // Reading rows failed.
    fetchFailed,
    // A predicate or sort key that the entity cannot answer.
    invalidFetchRequest,
};

[[nodiscard]] std::string describe(ObjectStoreError error);

// Carries an ObjectStoreError with a detail for the log.
using ObjectStoreException = platform::errors::CodedException<ObjectStoreError>;

} // namespace platform::objectstore
