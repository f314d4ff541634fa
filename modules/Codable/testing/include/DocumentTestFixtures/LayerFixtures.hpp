#pragma once

#include <Model/ComposedElement.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <Common/ColorConversions.hpp>

#include <QColor>
#include <QPointF>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace document_test_fixtures {

inline QColor rgba(double red, double green, double blue, double alpha)
{
    return common::makeColor(common::RGBA { red, green, blue, alpha });
}

inline std::shared_ptr<const model::RenderingModel> segmentedModel(
    QPointF anchor, bool mirrored, std::vector<rendering_model::SegmentedNodePointer> nodes)
{
    return std::make_shared<const rendering_model::SegmentedRenderingModel>(anchor, mirrored, std::move(nodes));
}

inline rendering_model::SegmentedNodePointer node(std::int64_t tick, QPointF location, double rotation = 0,
    QPointF scale = { 1, 1 }, float opacity = 1, std::optional<platform::geometry::Path> path = {})
{
    return rendering_model::SegmentedRenderingModelNode::make(
        tick, location, rotation, scale, opacity, std::move(path));
}

inline std::shared_ptr<const model::RenderingModel> keyframeModel(
    std::vector<rendering_model::KeyframePointer> keyframes)
{
    return std::make_shared<const rendering_model::KeyframeRenderingModel>(std::move(keyframes));
}

// The fields of a layer, each settable by name. `Defaults` holds the values a suite's tests leave alone:
// element(), renderingModel(), audioLevel, layerIndex, startTick and trimTick.
template <typename Defaults> struct LayerFields {
    model::ComposableElementWrapper element = Defaults::element();
    QUuid id = QUuid::createUuid();
    float audioLevel = Defaults::audioLevel;
    std::optional<common::ChromaFilter> chromaFilter = std::nullopt;
    std::optional<platform::geometry::EdgeInsets> cropInsets = std::nullopt;
    bool isPersonSegmentationEnabled = false;
    std::int64_t layerIndex = Defaults::layerIndex;
    std::shared_ptr<model::MaskLoadable> maskLoadable = nullptr;
    std::shared_ptr<const model::RenderingModel> renderingModel = Defaults::renderingModel();
    std::int64_t startTick = Defaults::startTick;
    std::optional<model::ToolDocument> toolDocument = std::nullopt;
    std::int64_t trimTick = Defaults::trimTick;
};

// The layer of the given fields, with no worker and quad buffers that follow its crop.
template <typename Defaults> model::ComposedElement makeLayer(LayerFields<Defaults> fields)
{
    return model::ComposedElement(fields.audioLevel, std::move(fields.chromaFilter), fields.cropInsets,
        std::move(fields.element), fields.id, fields.isPersonSegmentationEnabled, fields.layerIndex,
        std::move(fields.maskLoadable), nullptr, std::move(fields.renderingModel), fields.startTick,
        std::move(fields.toolDocument), fields.trimTick, nullptr);
}

} // namespace document_test_fixtures
