#pragma once

#include <Model/Composition.hpp>
#include <Model/CompositionDocument.hpp>

#include <QRectF>
#include <QUuid>

namespace composer_view_model_test {

// An empty project told apart by its title.
inline model::CompositionDocument documentTitled(const QString& title)
{
    return model::CompositionDocument(model::Composition(QRectF(-640, -360, 1280, 720), {}, QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt, title,
        std::nullopt, std::nullopt, QPointF(), 1);
}

} // namespace composer_view_model_test
