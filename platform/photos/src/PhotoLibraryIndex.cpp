#include <platform/photos/PhotoLibraryIndex.hpp>

#include <QJsonDocument>
#include <QJsonObject>

namespace platform::photos::detail {

PhotoIndex decodePhotoIndex(const QByteArray& bytes)
{
    PhotoIndex index;
    const QJsonObject entries = QJsonDocument::fromJson(bytes).object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const QJsonObject fields = entry.value().toObject();
        const QString path = fields.value(QLatin1String("path")).toString();
        if (!path.isEmpty()) {
            index[entry.key()] = IndexEntry { path, fields.value(QLatin1String("size")).toInteger(),
                fields.value(QLatin1String("modified")).toInteger() };
        }
    }
    return index;
}

QByteArray encodePhotoIndex(const PhotoIndex& index)
{
    QJsonObject entries;
    for (const auto& [identifier, entry] : index) {
        entries.insert(identifier,
            QJsonObject { { QLatin1String("path"), entry.path }, { QLatin1String("size"), entry.size },
                { QLatin1String("modified"), entry.modified } });
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

} // namespace platform::photos::detail
