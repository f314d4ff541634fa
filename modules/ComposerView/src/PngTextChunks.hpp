#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace composer_view::detail {

// The uncompressed text entries (tEXt, and iTXt without compression) of a PNG file before its image data, by
// key. Qt's own text reading splits keys at colons, and the desktop's thumbnails use "Thumb::URI". Nothing for a
// file that is no PNG; at most the first 64 KiB of chunks are looked at.
[[nodiscard]] std::map<QByteArray, QByteArray> pngTextChunks(const QString& path);

} // namespace composer_view::detail
