#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::files {

enum class FilesError {
    // Checked join: the name cannot be used inside a folder.
    emptyName,
    absolutePath,
    parentReference,
    currentReference,
    separatorInName,
    invalidCharacter,
    // Standard folders.
    applicationNameMissing,
    locationUnavailable,
    sharedUserFolder,
    // File system operations.
    createFailed,
    attributeFailed,
};

[[nodiscard]] std::string describe(FilesError error);

// Carries a FilesError with a detail for the log or the user.
using FilesException = platform::errors::CodedException<FilesError>;

} // namespace platform::files
