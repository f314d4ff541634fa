#include <Worker/LayerDuplication.hpp>

#include <Worker/CompositionElement.hpp>
#include <Worker/LayerSplit.hpp>

namespace worker {

model::ComposableElementWrapper duplicatingElement(const model::ComposableElementWrapper& element,
    model::IdMap& idMap, const codable::ElementKindDispatch& dispatch)
{
    return element.visit([&](const auto& payload) -> model::ComposableElementWrapper {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, model::Composition>) {
            return duplicating(payload, idMap, dispatch);
        } else {
            return payload.duplicate(idMap);
        }
    });
}

model::ComposedElement duplicating(
    const model::ComposedElement& layer, model::IdMap& idMap, const codable::ElementKindDispatch& dispatch)
{
    const QUuid id = QUuid::createUuid();
    idMap[layer.id] = id;
    model::ComposableElementWrapper element = duplicatingElement(layer.element, idMap, dispatch);
    std::shared_ptr<model::Worker> worker = dispatch.makeWorker(element);
    dispatch.setPersonSegmentationEnabled(*worker, layer.isPersonSegmentationEnabled);
    return model::ComposedElement(layer.audioLevel, layer.chromaFilter, layer.cropInsets, std::move(element), id,
        layer.isPersonSegmentationEnabled, layer.layerIndex, copyingMask(layer.maskLoadable, id), nullptr,
        layer.renderingModel, layer.startTick, layer.toolDocument, layer.trimTick, std::move(worker));
}

} // namespace worker
