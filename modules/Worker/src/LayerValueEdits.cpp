#include <Worker/LayerValueEdits.hpp>

namespace worker {

namespace {

common::ChromaFilter filterOf(const model::ComposedElement& layer)
{
    return layer.chromaFilter ? *layer.chromaFilter : defaultChromaFilter();
}

} // namespace

common::ChromaFilter defaultChromaFilter()
{
    return common::ChromaFilter(true, QColor::fromRgbF(0, 1, 0, 1), std::nullopt, 0.4F, 0.1F);
}

model::ComposedElement settingChromaEnabled(const model::ComposedElement& layer, bool enabled)
{
    return settingChromaFilter(layer, filterOf(layer).settingEnabled(enabled));
}

model::ComposedElement settingChromaColor(const model::ComposedElement& layer, const QColor& color)
{
    return settingChromaFilter(layer, filterOf(layer).settingChromaColor(color));
}

model::ComposedElement settingChromaThreshold(const model::ComposedElement& layer, float threshold)
{
    return settingChromaFilter(layer, filterOf(layer).settingThreshold(threshold));
}

model::ComposedElement settingChromaFilter(const model::ComposedElement& layer, std::optional<common::ChromaFilter> filter)
{
    model::ComposedElement copy = layer;
    copy.chromaFilter = std::move(filter);
    return copy;
}

model::ComposedElement settingCropInsets(
    const model::ComposedElement& layer, std::optional<platform::geometry::EdgeInsets> insets)
{
    constexpr platform::geometry::EdgeInsets whole { 0, 0, 1, 1 };
    model::ComposedElement copy = layer;
    if (insets && layer.cropInsets == insets) {
        return copy;
    }
    const bool uncropped = !insets || *insets == whole;
    // Buffers follow the insets the layer holds when they are replaced: none gives the shared quad.
    copy.cropInsets = uncropped ? std::nullopt : insets;
    copy.setQuadBuffers(nullptr);
    copy.cropInsets = insets;
    return copy;
}

model::ComposedElement settingAudioLevel(const model::ComposedElement& layer, float audioLevel)
{
    model::ComposedElement copy = layer;
    copy.audioLevel = audioLevel;
    return copy;
}

model::ComposedElement settingElement(const model::ComposedElement& layer, model::ComposableElementWrapper element)
{
    model::ComposedElement copy = layer;
    copy.element = std::move(element);
    return copy;
}

model::ComposedElement settingPersonSegmentationEnabled(const model::ComposedElement& layer, bool enabled)
{
    model::ComposedElement copy = layer;
    copy.isPersonSegmentationEnabled = enabled;
    return copy;
}

model::ComposedElement settingMaskLoadable(
    const model::ComposedElement& layer, std::shared_ptr<model::MaskLoadable> maskLoadable)
{
    model::ComposedElement copy = layer;
    copy.maskLoadable = std::move(maskLoadable);
    return copy;
}

model::ComposedElement settingToolDocument(
    const model::ComposedElement& layer, std::optional<model::ToolDocument> toolDocument)
{
    model::ComposedElement copy = layer;
    copy.toolDocument = std::move(toolDocument);
    return copy;
}

model::ComposedElement settingWorker(const model::ComposedElement& layer, std::shared_ptr<model::Worker> worker)
{
    model::ComposedElement copy = layer;
    copy.worker = std::move(worker);
    return copy;
}

} // namespace worker
