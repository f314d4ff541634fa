#include <Worker/LayerSplit.hpp>

#include <Worker/ElementGeometry.hpp>
#include <Worker/LayerTimeEdits.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerErrors.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

namespace worker {

MainQueueSplitElementStore::MainQueueSplitElementStore(Insert insert)
    : insert_(std::move(insert))
{
}

std::optional<model::ComposableElementWrapper> MainQueueSplitElementStore::storedCopy(
    const model::ComposedElement& layer, std::int64_t localTick)
{
    return onStoreQueue([&]() -> std::optional<model::ComposableElementWrapper> {
        const auto key = std::make_tuple(layer.id, layer.element.id(), localTick);
        if (const auto found = copies_.find(key); found != copies_.end()) {
            return found->second;
        }
        try {
            model::ComposableElementWrapper copy = insert_(layer);
            copies_.emplace(key, copy);
            return copy;
        } catch (const std::exception&) {
            // The split does not apply; the editor keeps its document.
            return std::nullopt;
        }
    });
}

std::shared_ptr<model::MaskLoadable> copyingMask(const std::shared_ptr<model::MaskLoadable>& mask, const QUuid& id)
{
    if (!mask) {
        return nullptr;
    }
    return model::MaskLoadable::create(mask->url(), id, mask->maskSize(), mask->texture());
}

std::optional<SplitPieces> splitting(const model::ComposedElement& layer, std::int64_t localTick,
    const codable::ElementKindDispatch& dispatch, SplitElementStore& store)
{
    const auto* segmented = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer.renderingModel.get());
    if (segmented == nullptr) {
        return std::nullopt;
    }
    auto models = segmented->split(localTick);
    if (!models) {
        return std::nullopt;
    }
    std::optional<model::ComposableElementWrapper> element = layer.element;
    if (layer.element.isTextElement() || layer.element.isDrawingSequence()) {
        element = store.storedCopy(layer, localTick);
        if (!element) {
            return std::nullopt;
        }
    }
    std::shared_ptr<model::Worker> worker;
    try {
        worker = dispatch.makeWorker(*element);
    } catch (const ElementKindDispatchException&) {
        // No worker can be made for the piece (no stored source for its kind): the split does not apply.
        return std::nullopt;
    }
    dispatch.setPersonSegmentationEnabled(*worker, layer.isPersonSegmentationEnabled);
    const QUuid id = QUuid::createUuid();
    const std::int64_t trimTick = isTrimmable(*element) ? layer.trimTick + localTick : 0;
    model::ComposedElement second(layer.audioLevel, layer.chromaFilter, layer.cropInsets, *element, id,
        layer.isPersonSegmentationEnabled, layer.layerIndex, copyingMask(layer.maskLoadable, id), layer.quadBuffers(),
        std::make_shared<const rendering_model::SegmentedRenderingModel>(std::move(models->second)),
        layer.startTick + localTick, layer.toolDocument, trimTick, std::move(worker));
    model::ComposedElement first = settingRenderingModel(
        layer, std::make_shared<const rendering_model::SegmentedRenderingModel>(std::move(models->first)));
    return SplitPieces { std::move(first), std::move(second) };
}

} // namespace worker
