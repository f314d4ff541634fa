#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace prop_library_view {

// Failures of the prop library. The manager raises propIndexOutOfRange, propIdNotFound, propDataNotFound and
// elementNotFound; fieldDataNotFound carries the field's name as its detail.
enum class CKPropLibraryManagerError {
    fieldDataNotFound,
    bytesPerIndexNotFound,
    bytesPerIndexUnknown,
    elementNotFound,
    frameIndexesNotFound,
    propDataNotFound,
    propIdNotFound,
    propIndexOutOfRange,
    uuidNotFound,
};

[[nodiscard]] std::string describe(CKPropLibraryManagerError error);

using CKPropLibraryManagerException = platform::errors::CodedException<CKPropLibraryManagerError>;

} // namespace prop_library_view
