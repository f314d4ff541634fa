#pragma once

#include <QString>

namespace platform::files {

enum class NameKind {
    // One file or folder name: no separators at all.
    bareName,
    // A relative path of one or more names separated by "/" (zip entries, nested locators).
    relativePath,
};

// The one join for every name that comes from stored or imported text. The result always lies inside
// `folder`: absolute paths, "..", ".", empty names and components, NUL characters and (for a bare name)
// separators are refused with a FilesException. `folder` itself is trusted and may end with "/".
[[nodiscard]] QString checkedJoin(const QString& folder, const QString& name, NameKind kind = NameKind::bareName);

} // namespace platform::files
