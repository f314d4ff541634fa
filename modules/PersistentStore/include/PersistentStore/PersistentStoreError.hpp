#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace persistent_store {

// Why an operation on the registry of open stores failed.
enum class PersistentStoreError {
    applicationSupportDirectoryNotFound,
    compositionDocumentNotFound,
    coreDataModelNotFound,
    deletingMainStoreNotPermitted,
    persistentStoreNotFound,
    persistentStoreUrlNotFound,
    // A file of a store being opened (the main store by shared() or the constructor, a temporary one by
    // openStore) exists but cannot be written; the detail is its path.
    storeFileNotWritable,
    // A project was stored without some of its layers, whose elements the store no longer has; everything else of
    // it is saved. The detail names the layers.
    layersNotStored,
};

// "PersistentStoreError.<case>".
[[nodiscard]] std::string describe(PersistentStoreError error);

using PersistentStoreException = platform::errors::CodedException<PersistentStoreError>;

} // namespace persistent_store
