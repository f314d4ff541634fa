#include <PropLibraryView/CKPropLibraryManagerError.hpp>

namespace prop_library_view {

std::string describe(CKPropLibraryManagerError error)
{
    switch (error) {
    case CKPropLibraryManagerError::fieldDataNotFound:
        return "fieldDataNotFound";
    case CKPropLibraryManagerError::bytesPerIndexNotFound:
        return "bytesPerIndexNotFound";
    case CKPropLibraryManagerError::bytesPerIndexUnknown:
        return "bytesPerIndexUnknown";
    case CKPropLibraryManagerError::elementNotFound:
        return "elementNotFound";
    case CKPropLibraryManagerError::frameIndexesNotFound:
        return "frameIndexesNotFound";
    case CKPropLibraryManagerError::propDataNotFound:
        return "propDataNotFound";
    case CKPropLibraryManagerError::propIdNotFound:
        return "propIdNotFound";
    case CKPropLibraryManagerError::propIndexOutOfRange:
        return "propIndexOutOfRange";
    case CKPropLibraryManagerError::uuidNotFound:
        return "uuidNotFound";
    }
    return "unknown";
}

} // namespace prop_library_view
