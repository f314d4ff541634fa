#include <PersistentStore/PersistentStoreError.hpp>

namespace persistent_store {

std::string describe(PersistentStoreError error)
{
    switch (error) {
    case PersistentStoreError::applicationSupportDirectoryNotFound:
        return "PersistentStoreError.applicationSupportDirectoryNotFound";
    case PersistentStoreError::compositionDocumentNotFound:
        return "PersistentStoreError.compositionDocumentNotFound";
    case PersistentStoreError::coreDataModelNotFound:
        return "PersistentStoreError.coreDataModelNotFound";
    case PersistentStoreError::deletingMainStoreNotPermitted:
        return "PersistentStoreError.deletingMainStoreNotPermitted";
    case PersistentStoreError::persistentStoreNotFound:
        return "PersistentStoreError.persistentStoreNotFound";
    case PersistentStoreError::persistentStoreUrlNotFound:
        return "PersistentStoreError.persistentStoreUrlNotFound";
    case PersistentStoreError::storeFileNotWritable:
        return "PersistentStoreError.storeFileNotWritable";
    case PersistentStoreError::layersNotStored:
        return "PersistentStoreError.layersNotStored";
    }
    return "PersistentStoreError." + std::to_string(static_cast<int>(error));
}

} // namespace persistent_store
