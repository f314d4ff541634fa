#pragma once

#include <LoadedPictureLayer.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <QImage>

#include <memory>

namespace composer_tools_test {

// A loaded picture layer whose bounds are the picture's size about its centre, still at the origin.
inline model::ComposedElement pictureLayer(const QImage& picture)
{
    const QRectF bounds(-picture.width() / 2.0, -picture.height() / 2.0, picture.width(), picture.height());
    return worker::testing::loadedPictureLayer(
        picture, bounds, std::make_shared<rendering_model::SegmentedRenderingModel>(600, QTransform(), QPointF(0, 0)));
}

} // namespace composer_tools_test
