#include <platform/photos/PhotoLibrary.hpp>

#include <QMimeDatabase>

namespace platform::photos {

std::optional<QString> preferredFilenameExtension(const QString& mimeType)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (!type.isValid() || type.preferredSuffix().isEmpty()) {
        return std::nullopt;
    }
    return type.preferredSuffix();
}

QImage scaledToCover(const QImage& image, const std::optional<QSize>& size)
{
    if (!size || size->isEmpty() || image.isNull()) {
        return image;
    }
    return image.scaled(*size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

} // namespace platform::photos
