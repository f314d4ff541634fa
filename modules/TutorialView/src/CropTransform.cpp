#include <TutorialView/CropTransform.hpp>

namespace tutorial_view {

CropTransform CropTransform::make(const QSizeF& frame, const QSizeF& assetSize, const std::optional<QRectF>& cropRect)
{
    if (!cropRect || assetSize.isEmpty() || cropRect->width() <= 0 || cropRect->height() <= 0) {
        return {};
    }
    const double width = frame.width();
    const double height = frame.height();
    const double scaleX = width / assetSize.width();
    const double scaleY = height / assetSize.height();
    const bool byWidth = scaleX <= scaleY;
    const double fit = byWidth ? scaleX : scaleY;
    const double zoom = byWidth ? assetSize.width() / cropRect->width() : assetSize.height() / cropRect->height();
    QTransform toFrame;
    toFrame.translate(width / 2, height / 2);
    toFrame.scale(fit, fit);
    toFrame.translate(-assetSize.width() / 2, -assetSize.height() / 2);
    const QRectF asset = toFrame.mapRect(QRectF(QPointF(0, 0), assetSize));
    const QRectF crop = toFrame.mapRect(*cropRect);
    return { zoom, asset.center() - crop.center() };
}

QTransform CropTransform::about(const QSizeF& frame) const
{
    QTransform transform;
    transform.translate(frame.width() / 2, frame.height() / 2);
    transform.scale(scale, scale);
    transform.translate(translation.x(), translation.y());
    transform.translate(-frame.width() / 2, -frame.height() / 2);
    return transform;
}

} // namespace tutorial_view
