#pragma once

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace legacy_migration::detail {

// Moves files as one: each by a rename, never over a file already there, with the folders it needs made. Unless
// committed, going out of scope puts every moved file back and removes the folders it made, so a failure part way
// leaves everything where it was. A file that cannot be put back stays where it went, and the log says where.
class FileMoves {
public:
    FileMoves() = default;
    ~FileMoves();
    FileMoves(const FileMoves&) = delete;
    FileMoves& operator=(const FileMoves&) = delete;

    std::error_code move(const std::filesystem::path& from, const std::filesystem::path& to);
    void commit() { committed_ = true; }

private:
    std::error_code makeFolders(const std::filesystem::path& folder);

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved_;
    std::vector<std::filesystem::path> madeFolders_;
    bool committed_ = false;
};

} // namespace legacy_migration::detail
