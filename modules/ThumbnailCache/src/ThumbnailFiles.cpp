#include <ThumbnailCache/ThumbnailFiles.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace thumbnail_cache {

QString thumbnailKey(const QUuid& id, std::int64_t index)
{
    return id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('_') + QString::number(index);
}

std::vector<QString> filterStringsWithPrefix(const std::vector<QString>& strings, const QString& prefix)
{
    std::vector<QString> matching;
    for (const QString& string : strings) {
        if (string.startsWith(prefix)) {
            matching.push_back(string);
        }
    }
    return matching;
}

ThumbnailFiles::ThumbnailFiles(std::optional<QString> folder)
    : folder_(std::move(folder))
{
}

std::optional<QImage> ThumbnailFiles::read(const QString& key) const
{
    if (!folder_) {
        return std::nullopt;
    }
    QImage image;
    if (!image.load(QDir(*folder_).filePath(key), "PNG")) {
        return std::nullopt;
    }
    return image;
}

bool ThumbnailFiles::write(const QString& key, const QImage& image) const
{
    if (!folder_ || image.isNull() || !QDir().mkpath(*folder_)) {
        return false;
    }
    QSaveFile file(QDir(*folder_).filePath(key));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::size_t ThumbnailFiles::removeFiles(const QUuid& id) const
{
    if (!folder_) {
        return 0;
    }
    const QDir dir(*folder_);
    const QStringList listed = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const std::vector<QString> names(listed.begin(), listed.end());
    std::size_t removed = 0;
    // One file that cannot go does not keep the others.
    for (const QString& name : filterStringsWithPrefix(names, id.toString(QUuid::WithoutBraces).toUpper())) {
        if (QFile::remove(dir.filePath(name))) {
            ++removed;
        }
    }
    return removed;
}

} // namespace thumbnail_cache
