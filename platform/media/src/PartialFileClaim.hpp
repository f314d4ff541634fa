#pragma once

#include <filesystem>

namespace platform::media::detail {

// A writer's claim on its partial file: the file, created if missing, held open under a shared advisory lock
// (flock), which removeStalePartialFiles cannot take exclusively. Several writers of one path may share it.
class PartialFileClaim {
public:
    // Throws MediaException(writeFailed) when the file cannot be created or locked.
    explicit PartialFileClaim(const std::filesystem::path& path);
    ~PartialFileClaim();
    PartialFileClaim(const PartialFileClaim&) = delete;
    PartialFileClaim& operator=(const PartialFileClaim&) = delete;

private:
    int descriptor_ = -1;
};

} // namespace platform::media::detail
