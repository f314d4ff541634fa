#include "Record/PreviewFiles.hpp"

#include <QString>
#include <QUuid>

#include <algorithm>
#include <array>
#include <system_error>

namespace record {

std::filesystem::path newPreviewFilePath(const std::filesystem::path& folder, const std::string& extension)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return folder / (name.toStdString() + "." + extension);
}

void removePreviewFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

int removeLeftoverPreviewFiles(const std::filesystem::path& folder)
{
    constexpr std::array extensions { ".mov", ".mp4", ".gif" };
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        const std::string extension = path.extension().string();
        const bool previewExtension = std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
        const QString stem = QString::fromStdString(path.stem().string());
        // Only our own names: a UUID of 36 characters, nothing around it.
        const bool uuidName = stem.size() == 36 && !QUuid::fromString(stem).isNull();
        std::error_code ignored;
        if (previewExtension && uuidName && entry.is_regular_file(ignored) && std::filesystem::remove(path, ignored)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace record
