#pragma once

// What a desktop thumbnailer leaves for a file, for the shared folder's tests and benchmark: a PNG named by the MD5
// of the file's URI, with the URI and the file's modification time in text chunks.
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QtEndian>

#include <cstdint>

namespace composer_view_test {

inline std::uint32_t pngCrc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

inline QByteArray pngTextChunk(const QByteArray& key, const QByteArray& value)
{
    const QByteArray body = "tEXt" + key + '\0' + value;
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size() - 4), chunk.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(pngCrc32(body), crc.data());
    return chunk + body + crc;
}

// Writes the thumbnail of `file` into the size folder ("large", "xx-large", ...) of `cacheFolder`; false when the
// picture or the file cannot be written.
inline bool writeDesktopThumbnail(
    const QString& cacheFolder, const QString& sizeFolder, const QString& file, const QImage& image, qint64 mtime)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded();
    const QString folder = QDir(cacheFolder).filePath(sizeFolder);
    QDir().mkpath(folder);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return false;
    }
    // After the signature (8 bytes) and the header chunk (25 bytes).
    png.insert(33, pngTextChunk("Thumb::URI", uri) + pngTextChunk("Thumb::MTime", QByteArray::number(mtime)));
    QFile out(QDir(folder).filePath(
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png"));
    return out.open(QIODevice::WriteOnly) && out.write(png) == png.size();
}

} // namespace composer_view_test
