#pragma once

#include <QString>

#include <system_error>

namespace platform::files {

// Removes whatever is at the absolute `path`: a file, a symbolic link (never what it points to) or a folder with
// all its contents. Nothing at the path is success. The result is the failure, empty on success; callers that do
// not care discard it explicitly. Refused: relative paths and paths with "." or ".." (invalid_argument), and the root,
// the home folder and the user's shared folders or any folder holding one (operation_not_permitted).
[[nodiscard]] std::error_code removeItemIfExists(const QString& path);

} // namespace platform::files
