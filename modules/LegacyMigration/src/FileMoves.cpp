#include "FileMoves.hpp"

#include <QtGlobal>

namespace legacy_migration::detail {

namespace fs = std::filesystem;

namespace {

// Whether anything, a dangling link too, is at the path.
bool occupied(const fs::path& path, std::error_code& error)
{
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        error.clear();
        return false;
    }
    return !error;
}

} // namespace

FileMoves::~FileMoves()
{
    if (committed_) {
        return;
    }
    for (auto move = moved_.rbegin(); move != moved_.rend(); ++move) {
        std::error_code error;
        fs::rename(move->second, move->first, error);
        if (error) {
            qWarning("%s could not be put back and stays at %s: %s", move->first.c_str(), move->second.c_str(),
                error.message().c_str());
        }
    }
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
        // Only an empty folder goes: one still holding a file that could not be put back stays with it.
        std::error_code ignored;
        fs::remove(*folder, ignored);
    }
}

std::error_code FileMoves::makeFolders(const fs::path& folder)
{
    std::error_code error;
    std::vector<fs::path> missing;
    for (fs::path part = folder; !part.empty() && !fs::exists(part, error) && !error; part = part.parent_path()) {
        missing.push_back(part);
        if (part == part.parent_path()) {
            break;
        }
    }
    if (error) {
        return error;
    }
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        fs::create_directory(*part, error);
        if (error) {
            return error;
        }
        madeFolders_.push_back(*part);
    }
    return {};
}

std::error_code FileMoves::move(const fs::path& from, const fs::path& to)
{
    std::error_code error = makeFolders(to.parent_path());
    if (error) {
        return error;
    }
    // Never over a file already there: it is someone else's.
    if (occupied(to, error)) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (error) {
        return error;
    }
    fs::rename(from, to, error);
    if (!error) {
        moved_.emplace_back(from, to);
    }
    return error;
}

} // namespace legacy_migration::detail
