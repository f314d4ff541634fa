#pragma once

#include <AppFeature/UserActivity.hpp>

#include <QString>

#include <optional>

namespace app {

// The window's activity between runs, kept as JSON in a file of its own.

// None when the file is missing, cannot be read or does not hold an activity of the main type.
[[nodiscard]] std::optional<app_feature::UserActivity> readActivityFile(const QString& path);
// Written to a new file that then replaces the old one, so a failed write leaves the last activity whole.
// False (logged) when it could not be written.
bool writeActivityFile(const QString& path, const app_feature::UserActivity& activity);

} // namespace app
