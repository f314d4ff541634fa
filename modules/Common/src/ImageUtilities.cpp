#include <Common/ImageUtilities.hpp>

#include <Common/Constants.hpp>
#include <Common/ViewUtilitiesTraits.hpp>

#include <QPainter>

#include <cmath>

namespace common {
namespace {

bool isQuarterTurn(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::left:
    case ImageOrientation::right:
    case ImageOrientation::leftMirrored:
    case ImageOrientation::rightMirrored:
        return true;
    default:
        return false;
    }
}

// The image drawn upright into `target` (pixel size of the upright image), filling it.
void drawUpright(QPainter& painter, const OrientedImage& image, const QRectF& target)
{
    const QSizeF pixels = image.pixels.size();
    // Map the pixel grid onto the unit square centred at the origin, turn it upright, then onto the target.
    const QTransform toCentre = QTransform::fromTranslate(-pixels.width() / 2, -pixels.height() / 2);
    const QSizeF upright = isQuarterTurn(image.orientation) ? pixels.transposed() : pixels;
    const QTransform toTarget
        = QTransform::fromScale(target.width() / upright.width(), target.height() / upright.height())
        * QTransform::fromTranslate(target.center().x(), target.center().y());
    // The orientation transforms are stated with the vertical axis pointing up; pixel rows run down.
    const QTransform flip = QTransform::fromScale(1, -1);
    painter.setTransform(toCentre * flip * orientationTransform(image.orientation) * flip * toTarget);
    painter.drawImage(QPointF(0, 0), image.pixels);
}

} // namespace

ImagePropertyOrientation propertyOrientation(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::up:
        return ImagePropertyOrientation::up;
    case ImageOrientation::down:
        return ImagePropertyOrientation::down;
    case ImageOrientation::left:
        return ImagePropertyOrientation::left;
    case ImageOrientation::right:
        return ImagePropertyOrientation::right;
    case ImageOrientation::upMirrored:
        return ImagePropertyOrientation::upMirrored;
    case ImageOrientation::downMirrored:
        return ImagePropertyOrientation::downMirrored;
    case ImageOrientation::leftMirrored:
        return ImagePropertyOrientation::leftMirrored;
    case ImageOrientation::rightMirrored:
        return ImagePropertyOrientation::rightMirrored;
    }
    qFatal("UNKNOWN DEFAULT");
}

int orientationIndex(ImageOrientation orientation)
{
    const int index = static_cast<int>(orientation);
    if (index < 0 || index > static_cast<int>(ImageOrientation::rightMirrored)) {
        qFatal("UNKNOWN DEFAULT");
    }
    return index;
}

QTransform orientationTransform(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::up:
        return {};
    case ImageOrientation::down:
        return QTransform().rotateRadians(std::numbers::pi);
    case ImageOrientation::left:
        return QTransform().rotateRadians(Constants::halfPi);
    case ImageOrientation::right:
        return QTransform().rotateRadians(-Constants::halfPi);
    case ImageOrientation::upMirrored:
        return QTransform::fromScale(-1, 1);
    case ImageOrientation::downMirrored:
        return QTransform::fromScale(1, -1);
    case ImageOrientation::leftMirrored:
        return QTransform::fromScale(-1, 1).rotateRadians(-Constants::halfPi);
    case ImageOrientation::rightMirrored:
        return QTransform::fromScale(-1, 1).rotateRadians(Constants::halfPi);
    }
    qFatal("UNKNOWN DEFAULT");
}

QSizeF OrientedImage::size() const
{
    const QSizeF points = pixels.deviceIndependentSize();
    return isQuarterTurn(orientation) ? points.transposed() : points;
}

bool isInStoredPixelForm(const OrientedImage& image)
{
    return !image.pixels.isNull() && image.orientation == ImageOrientation::up
        && image.pixels.format() == QImage::Format_ARGB32_Premultiplied;
}

OrientedImage downscaled(const OrientedImage& image, double width, double height, bool keepSize, bool useScreenScale)
{
    return downscaled(image, width, height, keepSize, useScreenScale, mainScreenScale());
}

OrientedImage downscaled(
    const OrientedImage& image, double width, double height, bool keepSize, bool useScreenScale, double screenScale)
{
    const QSizeF size = image.size();
    double factor = 1;
    if (!keepSize && size.width() > 0 && size.height() > 0) {
        factor = std::min(1.0, std::max(width / size.width(), height / size.height()));
    }
    // std::round rounds halves away from zero.
    const QSizeF newSize(std::round(size.width() * factor), std::round(size.height() * factor));
    if (newSize == size && isInStoredPixelForm(image)) {
        return image;
    }
    const double scale = useScreenScale ? screenScale : 1.0;
    const QSize pixelSize(
        static_cast<int>(std::round(newSize.width() * scale)), static_cast<int>(std::round(newSize.height() * scale)));
    if (image.pixels.isNull() || pixelSize.isEmpty()) {
        return image;
    }
    QImage canvas(pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        return image;
    }
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawUpright(painter, image, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    }
    canvas.setDevicePixelRatio(scale);
    return { canvas, ImageOrientation::up };
}

} // namespace common
