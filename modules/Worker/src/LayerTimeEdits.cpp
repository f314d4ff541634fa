#include <Worker/LayerTimeEdits.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

namespace worker {

model::ComposedElement settingRenderingModel(
    const model::ComposedElement& layer, std::shared_ptr<const model::RenderingModel> renderingModel)
{
    model::ComposedElement copy = layer;
    copy.renderingModel = std::move(renderingModel);
    return copy;
}

std::optional<model::ComposedElement> trimming(const model::ComposedElement& layer, std::int64_t tick)
{
    const auto* segmented = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer.renderingModel.get());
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
