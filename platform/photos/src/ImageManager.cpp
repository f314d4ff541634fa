#include <platform/photos/ImageManager.hpp>

#include <atomic>
#include <cmath>

namespace platform::photos {

ImageRequestId ImageManager::nextRequestId()
{
    // Shared by every manager so that a result can never be taken for another manager's request.
    static std::atomic<ImageRequestId> last { 0 };
    ImageRequestId id = ++last;
    while (id <= 0) {
        // After a wrap-around ids start again at 1; 0 stays "no request".
        ImageRequestId expected = id;
        last.compare_exchange_strong(expected, 1);
        id = ++last;
    }
    return id;
}

QSize scaledImageSize(QSize imageSize, QSize targetSize, ContentMode mode)
{
    if (imageSize.isEmpty() || targetSize.isEmpty()) {
        return imageSize;
    }
    const double widthScale = double(targetSize.width()) / imageSize.width();
    const double heightScale = double(targetSize.height()) / imageSize.height();
    const double scale = std::min(1.0,
        mode == ContentMode::aspectFill ? std::max(widthScale, heightScale) : std::min(widthScale, heightScale));
    if (scale >= 1.0) {
        return imageSize;
    }
    const bool widthBound = (mode == ContentMode::aspectFill) == (widthScale >= heightScale);
    if (widthBound) {
        return { targetSize.width(), std::max(1, int(std::lround(imageSize.height() * widthScale))) };
    }
    return { std::max(1, int(std::lround(imageSize.width() * heightScale))), targetSize.height() };
}

} // namespace platform::photos
