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
};

// "PersistentStoreError.<case>".
[[nodiscard]] std::string describe(PersistentStoreError error);

using PersistentStoreException = platform::errors::CodedException<PersistentStoreError>;

} // namespace persistent_store
