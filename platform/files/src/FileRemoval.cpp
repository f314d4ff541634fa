#include "platform/files/FileRemoval.hpp"

#include <QFile>

#include <filesystem>

namespace platform::files {

std::error_code removeItemIfExists(const QString& path)
{
    if (path.isEmpty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link counts as something to remove.
    const auto status = std::filesystem::symlink_status(target, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {};
    }
    if (error) {
        return error;
    }
    std::filesystem::remove_all(target, error);
    return error;
}

} // namespace platform::files
