#pragma once

#include <filesystem>
#include <string>

namespace record {

// The files a preview leaves in the temporary folder are named by a fresh UUID: "<UUID>.<extension>".
[[nodiscard]] std::filesystem::path newPreviewFilePath(const std::filesystem::path& folder, const std::string& extension);

// Removes a preview's file; one that is already gone or cannot be removed is left to the start-up clean-up.
void removePreviewFile(const std::filesystem::path& path);

// Removes the "<UUID>.mov", "<UUID>.mp4" and "<UUID>.gif" files a previous run left in `folder` (recordings and
// exports it could not clean up); other files stay. Returns how many it removed; a file it cannot remove is skipped.
int removeLeftoverPreviewFiles(const std::filesystem::path& folder);

} // namespace record
