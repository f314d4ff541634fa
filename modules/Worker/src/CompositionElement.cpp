#include <Worker/CompositionElement.hpp>

#include <Worker/LayerDuplication.hpp>
#include <Worker/LayerGeometry.hpp>

#include <cmath>

namespace worker {

SweptRect compositionBounds(const model::Composition& composition)
{
    SweptRect swept;
    const auto lastTick = static_cast<std::int64_t>(std::trunc(composition.duration));
    for (std::int64_t tick = 0; tick <= lastTick; ++tick) {
        swept = uniting(swept, compositionBounds(composition, static_cast<double>(tick)));
    }
    return swept;
}

SweptRect compositionBounds(const model::Composition& composition, double tick)
{
    SweptRect bounds;
    for (const auto& layer : composition.composedElements) {
        bounds = uniting(bounds, transformedBounds(layer, tick - static_cast<double>(layer.startTick)));
    }
    return bounds;
}

model::Composition duplicating(
    const model::Composition& composition, model::IdMap& idMap, const codable::ElementKindDispatch& dispatch)
{
    const QUuid id = QUuid::createUuid();
    idMap[composition.id()] = id;
    std::vector<model::ComposedElement> layers;
    layers.reserve(composition.composedElements.size());
    for (const auto& layer : composition.composedElements) {
        layers.push_back(duplicating(layer, idMap, dispatch));
    }
    return model::Composition(composition.canvasFrame, std::move(layers), id, composition.propGuid);
}

model::Composition emptyComposition(const QRectF& canvasFrame)
{
    return model::Composition(canvasFrame, {}, QUuid::createUuid());
}

} // namespace worker
