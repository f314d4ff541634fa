#include <Common/BoundedImageReader.hpp>

#include <QImageReader>

namespace common {

std::optional<QImage> readBoundedImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(maximumPictureMegabytes);
    const QSize size = reader.size();
    if (!reader.canRead() || size.width() > maximumPictureSide || size.height() > maximumPictureSide) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace common
