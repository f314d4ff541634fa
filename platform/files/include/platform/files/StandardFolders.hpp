#pragma once

#include <QString>

namespace platform::files {

// The folders the application owns. The system deletes and prunes files in them, so each must be a folder of
// this application alone: none may be, contain or lie inside one of the user's shared folders (home,
// Documents, Desktop, Pictures, Videos, Music, Downloads). Every function throws a FilesException when the
// folder cannot be worked out or fails that check. Paths are absolute and carry no trailing "/".

// <XDG data>/<organisation>/<application>, e.g. ~/.local/share/plumo3. Not created here.
[[nodiscard]] QString applicationSupportFolder();
// <XDG cache>/<organisation>/<application>; created when missing.
[[nodiscard]] QString cachesFolder();
// A "Documents" folder inside the application support folder (never the user's ~/Documents). Not created here.
[[nodiscard]] QString documentsFolder();
// A "tmp" folder inside the caches folder; created when missing.
[[nodiscard]] QString temporaryFolder();

// Creates the folder and any missing parents; nothing happens when it exists. Throws createFailed.
void createFolder(const QString& path);

} // namespace platform::files
