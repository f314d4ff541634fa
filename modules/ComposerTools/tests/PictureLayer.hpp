#pragma once

#include <LoadedPictureLayer.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <QImage>
#include <QPainter>

#include <memory>

namespace composer_tools_test {

// A loaded picture layer whose bounds are the picture's size about its centre, still at the origin.
inline model::ComposedElement pictureLayer(const QImage& picture)
{
    const QRectF bounds(-picture.width() / 2.0, -picture.height() / 2.0, picture.width(), picture.height());
    return worker::testing::loadedPictureLayer(
        picture, bounds, std::make_shared<rendering_model::SegmentedRenderingModel>(600, QTransform(), QPointF(0, 0)));
}

// A 400 x 200 picture of four coloured quarters.
inline QImage quarters()
{
    QImage picture(400, 200, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 200, 100, QColor(220, 60, 60));
    painter.fillRect(200, 0, 200, 100, QColor(60, 160, 220));
    painter.fillRect(0, 100, 200, 100, QColor(240, 200, 60));
    painter.fillRect(200, 100, 200, 100, QColor(90, 200, 120));
    return picture;
}

} // namespace composer_tools_test
