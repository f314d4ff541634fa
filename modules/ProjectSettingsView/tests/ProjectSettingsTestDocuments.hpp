#pragma once

#include "CameraSets.hpp"

#include <Model/Composition.hpp>
#include <Model/CompositionDocument.hpp>

#include <QRectF>
#include <QUuid>

namespace project_settings_view::testing {

// A video project on the back wide-angle camera, on a canvas no setting gives, so any refresh shows.
inline model::CompositionDocument projectDocument()
{
    return model::CompositionDocument(model::Composition(QRectF(-10, -10, 20, 20), {}, QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt,
        QStringLiteral("Beach"), std::nullopt, std::nullopt, QPointF(), 1);
}

} // namespace project_settings_view::testing
