#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::photos::detail {

// What a listing needs of one file, read with a single call. Times are milliseconds since the epoch, never
// converted to local time: a library of thousands of files would otherwise look up the time zone for each.
struct FileStatus {
    bool isFile = false;
    qint64 size = 0;
    qint64 modified = 0;
    // When the file's attributes (tags among them) last changed.
    qint64 changed = 0;
    // The birth time where the file system keeps one, else the modification time.
    qint64 created = 0;
};

// Follows symbolic links; nothing when the path names nothing that can be read.
[[nodiscard]] std::optional<FileStatus> fileStatus(const QString& path);

// Every folder below `root`, hidden ones left out; a link to a folder is listed but not entered. Reads the
// entries' types from the listing itself, so that files cost nothing.
[[nodiscard]] QStringList subfoldersOf(const QString& root);

} // namespace platform::photos::detail
