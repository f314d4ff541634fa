#include <Worker/LayerTimeEdits.hpp>

#include <Worker/ElementGeometry.hpp>

#include <Common/GeometryRects.hpp>
#include <Common/GeometryTransform.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <algorithm>

namespace worker {

namespace {

const rendering_model::SegmentedRenderingModel* segmentedModel(const model::ComposedElement& layer)
{
    return dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer.renderingModel.get());
}

// The part of the element the layer shows: its picture's rows run downwards, as the crop's top and bottom do.
QRectF croppedBounds(const model::ComposedElement& layer)
{
    return common::applyingNormalizedCropUnflipped(elementBounds(layer.element).value_or(QRectF()), layer.cropInsets);
}

bool keepsItsOwnSize(const model::ComposableElementWrapper& element)
{
    return element.isComposition() || element.isDrawingSequence() || element.isTextElement();
}

rendering_model::SegmentedRenderingModel stillModel(QPointF anchor, double rotation, double scale, std::int64_t duration)
{
    const QPointF scales(scale, scale);
    return rendering_model::SegmentedRenderingModel(anchor, false,
        { rendering_model::SegmentedRenderingModelNode::make(0, QPointF(), rotation, scales, 1),
            rendering_model::SegmentedRenderingModelNode::make(duration, QPointF(), rotation, scales, 1) });
}

} // namespace

std::optional<model::ComposedElement> resettingRenderingModel(
    const model::ComposedElement& layer, const QRectF& canvasFrame)
{
    const auto* old = segmentedModel(layer);
    if (old == nullptr) {
        return std::nullopt;
    }
    const QTransform orientation = elementTransform(layer.element);
    const double rotation = common::rotation(orientation);
    const QRectF placed = orientation.mapRect(croppedBounds(layer).normalized());
    const QPointF anchor = orientation.inverted().map(placed.center());
    const bool hasArea = placed.width() > 0 && placed.height() > 0;
    const double fill = hasArea
        ? std::max(canvasFrame.width() / placed.width(), canvasFrame.height() / placed.height())
        : 1.0;
    const double scale = keepsItsOwnSize(layer.element) ? 1.0 : fill;
    auto reset = stillModel(anchor, rotation, scale, old->duration());
    if (hasArea && reset.isEqual(*old)) {
        const double fit = std::min(canvasFrame.width() / placed.width(), canvasFrame.height() / placed.height());
        reset = stillModel(anchor, rotation, fit, old->duration());
    }
    return settingRenderingModel(layer, std::make_shared<const rendering_model::SegmentedRenderingModel>(std::move(reset)));
}

model::ComposedElement centeringAnchor(const model::ComposedElement& layer)
{
    const auto* segmented = segmentedModel(layer);
    if (segmented == nullptr) {
        return layer;
    }
    return settingRenderingModel(layer,
        std::make_shared<const rendering_model::SegmentedRenderingModel>(
            segmented->withAnchor(croppedBounds(layer).center())));
}

model::ComposedElement settingRenderingModel(
    const model::ComposedElement& layer, std::shared_ptr<const model::RenderingModel> renderingModel)
{
    model::ComposedElement copy = layer;
    copy.renderingModel = std::move(renderingModel);
    return copy;
}

std::optional<model::ComposedElement> trimming(const model::ComposedElement& layer, std::int64_t tick)
{
    const auto* segmented = segmentedModel(layer);
    if (segmented == nullptr) {
        return std::nullopt;
    }
    auto truncated = segmented->truncated(tick);
    if (!truncated) {
        return std::nullopt;
    }
    return settingRenderingModel(
        layer, std::make_shared<const rendering_model::SegmentedRenderingModel>(std::move(*truncated)));
}

model::ComposedElement settingStartTick(const model::ComposedElement& layer, std::int64_t startTick)
{
    model::ComposedElement copy = layer;
    copy.startTick = startTick;
    return copy;
}

model::ComposedElement settingStartTickAndTrimTick(
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t trimTick)
{
    model::ComposedElement copy = settingStartTick(layer, startTick);
    copy.trimTick = trimTick;
    return copy;
}

model::ComposedElement settingStartTickAndLayerIndex(
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t layerIndex)
{
    return settingLayerIndex(settingStartTick(layer, startTick), layerIndex);
}

model::ComposedElement settingLayerIndex(const model::ComposedElement& layer, std::int64_t layerIndex)
{
    model::ComposedElement copy = layer;
    copy.layerIndex = layerIndex;
    return copy;
}

} // namespace worker
