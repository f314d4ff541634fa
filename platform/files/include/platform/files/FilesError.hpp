#pragma once

#include <QString>

#include <stdexcept>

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

// Carries a FilesError with a description for the log or the user.
class FilesException : public std::runtime_error {
public:
    FilesException(FilesError error, const QString& description);

    [[nodiscard]] FilesError error() const noexcept { return error_; }
    [[nodiscard]] QString description() const { return QString::fromUtf8(what()); }

private:
    FilesError error_;
};

} // namespace platform::files
