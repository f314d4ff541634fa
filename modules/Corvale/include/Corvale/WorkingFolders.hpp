#pragma once

#include <QString>

// Exports and imports work in folders of their own inside the application's temporary folder: an export writes
// its media and its package there, an import reads a copy of the chosen package and unpacks masks there, and the
// migration of the earlier generation's projects reads a copy of their store there. Each
// folder goes when its work is done; a run that ends before (killed, or quit with a share sheet open) leaves it
// behind, so the next start and every quit remove them all.
namespace corvale {

enum class WorkingFolderKind { export_, importCopy, earlierGenerationMasks, earlierStoreCopy };

// "<parent>/<prefix of the kind>XXXXXX": the pattern a temporary folder of that kind is made from.
[[nodiscard]] QString workingFolderPattern(const QString& parent, WorkingFolderKind kind);

// A new, empty folder of that kind inside `parent` (made when missing) that no other work is handed. Throws
// platform::files::FilesException when it cannot be made.
[[nodiscard]] QString makeWorkingFolder(const QString& parent, WorkingFolderKind kind);

// Removes every working folder inside `parent` with all it holds; anything else there stays. Only while no other
// running instance works in `parent`. A folder that cannot be removed is logged.
void removeWorkingFolders(const QString& parent);

} // namespace corvale
