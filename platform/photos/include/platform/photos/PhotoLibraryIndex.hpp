#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace platform::photos::detail {

// What the index keeps of one item: where it is, and its size and modification time to find it again when moved.
struct IndexEntry {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
    friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// Entries by identifier.
using PhotoIndex = std::map<QString, IndexEntry>;

// The index file: a JSON object of {"path", "size", "modified"} objects by identifier. Entries without a path are
// left out; bytes that are not such an object read as an empty index.
[[nodiscard]] PhotoIndex decodePhotoIndex(const QByteArray& bytes);
[[nodiscard]] QByteArray encodePhotoIndex(const PhotoIndex& index);

} // namespace platform::photos::detail
