#include <Worker/ThumbnailFit.hpp>

#include <algorithm>
#include <cmath>

namespace worker {

std::optional<ThumbnailFit> thumbnailFit(const QRectF& bounds, const QSizeF& size)
{
    const QRectF box = bounds.normalized();
    if (!(box.width() > 0 && box.height() > 0)) {
        return std::nullopt;
    }
    const double scale = std::min(1.0, std::max(size.width() / box.width(), size.height() / box.height()));
    ThumbnailFit fit;
    fit.width = static_cast<int>(std::lround(box.width() * scale));
    fit.height = static_cast<int>(std::lround(box.height() * scale));
    if (fit.width <= 0 || fit.height <= 0) {
        return std::nullopt;
    }
    fit.transform = QTransform::fromTranslate(-box.center().x(), -box.center().y())
        * QTransform::fromScale(2 / box.width(), -2 / box.height());
    return fit;
}

} // namespace worker
