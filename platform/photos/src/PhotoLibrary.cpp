#include <platform/photos/PhotoLibrary.hpp>

namespace platform::photos {

QImage scaledToCover(const QImage& image, const std::optional<QSize>& size)
{
    if (!size || size->isEmpty() || image.isNull()) {
        return image;
    }
    return image.scaled(*size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

} // namespace platform::photos
