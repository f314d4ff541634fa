#include <LegacyMigration/LegacyMaskExtraction.hpp>

#include <LegacyMigration/LegacyConversionError.hpp>

#include <platform/files/FilesError.hpp>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

namespace legacy_migration {

namespace {

// Earlier masks matched the earlier video frames, at most 4K; anything far larger is not a mask of theirs.
constexpr int maximumMaskSide = 8192;

QString maskFileName(const QUuid& layerId)
{
    return layerId.toString(QUuid::WithoutBraces).toUpper();
}

QImage readMask(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumMaskSide || size.height() > maximumMaskSide) {
        throw LegacyConversionException(LegacyConversionError::nilMaskImage);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw LegacyConversionException(LegacyConversionError::nilMaskImage);
    }
    return image;
}

// The earlier generation applied the transform with y pointing up; images here have y pointing down.
QImage turned(const QImage& image, const QTransform& elementTransform)
{
    const QTransform flip(1, 0, 0, -1, 0, 0);
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .transformed(flip * elementTransform * flip, Qt::FastTransformation);
    if (result.isNull() || result.width() > maximumMaskSide || result.height() > maximumMaskSide) {
        throw LegacyConversionException(LegacyConversionError::nilMaskImage);
    }
    return result;
}

QImage overWhite(const QImage& mask)
{
    QImage flattened(mask.size(), QImage::Format_RGB32);
    if (flattened.isNull()) {
        throw LegacyConversionException(LegacyConversionError::maskConversionFailed);
    }
    flattened.fill(Qt::white);
    QPainter painter(&flattened);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, mask);
    painter.end();
    return flattened;
}

} // namespace

void extractMask(const QString& maskPath, const QUuid& layerId, const QTransform& elementTransform,
    const common::Directories& directories)
{
    directories.notePendingMedia(common::PendingMediaKind::maskFile, maskFileName(layerId));
    const std::optional<QUrl> destination = directories.maskImageURL(maskFileName(layerId), true);
    if (!destination) {
        throw LegacyConversionException(LegacyConversionError::nilMaskURL);
    }
    const QString destinationPath = destination->toLocalFile();
    if (const std::error_code error = common::deleteFileIfExists(destinationPath)) {
        throw platform::files::FilesException(platform::files::FilesError::createFailed, destinationPath);
    }

    const QImage flattened = overWhite(turned(readMask(maskPath), elementTransform));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!flattened.save(&buffer, "PNG") || png.isEmpty()) {
        throw LegacyConversionException(LegacyConversionError::maskConversionFailed);
    }
    QSaveFile file(destinationPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        throw platform::files::FilesException(platform::files::FilesError::createFailed, destinationPath);
    }
}

} // namespace legacy_migration
