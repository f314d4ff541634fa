#pragma once

#include <QImage>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace thumbnail_cache {

// The name of one thumbnail, in memory and on disk: the element's UUID in upper case, "_", the index in decimal.
[[nodiscard]] QString thumbnailKey(const QUuid& id, std::int64_t index);

// The strings that start with `prefix`, in their order.
[[nodiscard]] std::vector<QString> filterStringsWithPrefix(const std::vector<QString>& strings, const QString& prefix);

// The PNG files of the thumbnails in one folder. Without a folder (no Caches directory) nothing is read or
// written: thumbnails then live in memory only, never relative to the working directory.
class ThumbnailFiles {
public:
    explicit ThumbnailFiles(std::optional<QString> folder);

    [[nodiscard]] const std::optional<QString>& folder() const { return folder_; }

    [[nodiscard]] std::optional<QImage> read(const QString& key) const;
    // Replaces the file by write-then-rename; the folder is made when missing (the system may purge Caches).
    // False when there is no folder or the image could not be written.
    bool write(const QString& key, const QImage& image) const;
    // Deletes every file whose name starts with the element's UUID; returns how many went. Other files stay.
    std::size_t removeFiles(const QUuid& id) const;

private:
    std::optional<QString> folder_;
};

} // namespace thumbnail_cache
