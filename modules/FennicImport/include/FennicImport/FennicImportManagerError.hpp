#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace fennic_import {

// The reader's own failures; those of the zip reader and the keyed unarchiver pass through unchanged.
enum class FennicImportManagerError {
    canvasClipNotFound,
    createArchiveFailed,
    dataEntryNotFound,
    nilCanvasClip,
    unarchiveCanvasClipFailed,
    unknownError,
};

[[nodiscard]] std::string describe(FennicImportManagerError error);

using FennicImportManagerException = platform::errors::CodedException<FennicImportManagerError>;

} // namespace fennic_import
