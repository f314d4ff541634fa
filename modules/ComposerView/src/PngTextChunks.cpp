#include "PngTextChunks.hpp"

#include <QFile>
#include <QtEndian>

namespace composer_view::detail {

std::map<QByteArray, QByteArray> pngTextChunks(const QString& path)
{
    constexpr qint64 limit = 64 * 1024;
    std::map<QByteArray, QByteArray> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    const QByteArray bytes = file.read(limit);
    static const QByteArray signature = QByteArray::fromHex("89504E470D0A1A0A");
    if (!bytes.startsWith(signature)) {
        return entries;
    }
    qsizetype offset = signature.size();
    while (offset + 8 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + offset);
        const QByteArray type = bytes.mid(offset + 4, 4);
        if (length > static_cast<quint32>(bytes.size()) || offset + 12 + qsizetype(length) > bytes.size()
            || type == "IDAT" || type == "IEND") {
            break;
        }
        const QByteArray data = bytes.mid(offset + 8, qsizetype(length));
        const qsizetype keyEnd = data.indexOf('\0');
        if (keyEnd > 0 && type == "tEXt") {
            entries.insert_or_assign(data.left(keyEnd), data.mid(keyEnd + 1));
        } else if (keyEnd > 0 && type == "iTXt" && data.size() > keyEnd + 2 && data[keyEnd + 1] == '\0') {
            // Flag 0: not compressed; then the language tag and the translated key, each ended by a zero.
            const qsizetype language = data.indexOf('\0', keyEnd + 3);
            const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
            if (translated >= 0) {
                entries.insert_or_assign(data.left(keyEnd), data.mid(translated + 1));
            }
        }
        offset += 12 + qsizetype(length);
    }
    return entries;
}

} // namespace composer_view::detail
