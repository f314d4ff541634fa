#pragma once

#include <filesystem>
#include <vector>

namespace platform::media {

// Movies and GIFs are written under a hidden partial name beside their final path (".<name>.partial", a GIF's
// frame spool beside it as ".<name>.partial.frames") and renamed into place when done. A writer holds its partial file claimed while it writes, so a writer killed half-way leaves files that
// nothing claims.

// The partial name of `finalPath`.
[[nodiscard]] std::filesystem::path partialPathFor(const std::filesystem::path& finalPath);

// The frame spool of a partial file.
[[nodiscard]] std::filesystem::path spoolPathFor(const std::filesystem::path& partialPath);

// Removes the partial files in `folder` (not below it) that no writer, in this process or another, still claims,
// and the spools whose partial file is gone. Returns what was removed. A folder that cannot be listed, or a file that cannot be
// removed, is left as it is: stale files do no harm beyond their space.
std::vector<std::filesystem::path> removeStalePartialFiles(const std::filesystem::path& folder);

} // namespace platform::media
