#pragma once

#include <QString>
#include <QStringList>

namespace platform::files::detail {

// The absolute, cleaned form of a path (no "." or "..", no trailing "/").
[[nodiscard]] QString cleanAbsolute(const QString& path);
// True when `path` is `folder` or lies inside it; both cleaned and absolute.
[[nodiscard]] bool isWithin(const QString& path, const QString& folder);
[[nodiscard]] QString homeFolder();
// The user's shared folders (Documents, Desktop, Pictures, Videos, Music, Downloads), cleaned, leaving out any
// that the user's folder settings point at home itself.
[[nodiscard]] QStringList sharedUserFolders();

} // namespace platform::files::detail
