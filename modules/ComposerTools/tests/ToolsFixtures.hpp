#pragma once

#include <ComposerTools/ControllerStore.hpp>

#include <Model/CameraElement.hpp>
#include <Model/ComposedElement.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ElementGeometry.hpp>

#include <QRectF>
#include <QTransform>
#include <QUuid>

#include <cstdint>
#include <memory>

namespace composer_tools_test {

// A layer as the editor hands it to the element tools: a still motion of the element's own transform.
inline model::ComposedElement stillLayer(model::ComposableElementWrapper element, std::int64_t duration,
    std::int64_t startTick = 0)
{
    const QTransform transform = worker::elementTransform(element);
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr,
        std::make_shared<rendering_model::SegmentedRenderingModel>(duration, transform, QPointF(0, 0)), startTick,
        std::nullopt, 0, nullptr);
}

// A picture of the given bounds (200 by 100 about its origin by default).
inline model::ComposedElement imageLayer(std::int64_t duration = 600, QRectF bounds = QRectF(-100, -50, 200, 100))
{
    return stillLayer(model::ImageElement(QUuid::createUuid(), bounds), duration);
}

inline model::ComposedElement cameraLayer(std::int64_t duration = 600)
{
    return stillLayer(model::CameraElement(QUuid::createUuid()), duration);
}

} // namespace composer_tools_test
