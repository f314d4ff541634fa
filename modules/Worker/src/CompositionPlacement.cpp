#include <Worker/CompositionPlacement.hpp>

#include <Worker/LayerTimeEdits.hpp>

#include <algorithm>
#include <map>

namespace worker {

namespace {

using model::ComposedElement;
using model::Composition;

// The layer cut at a local tick, or the layer uncut where its motion cannot be cut.
ComposedElement cutOrKept(const ComposedElement& layer, std::int64_t localTick)
{
    auto cut = trimming(layer, localTick);
    return cut ? std::move(*cut) : layer;
}

bool sameTiming(const std::vector<ComposedElement>& a, const std::vector<ComposedElement>& b, bool compareRows)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i].id != b[i].id || a[i].startTick != b[i].startTick || a[i].endTick() != b[i].endTick()
            || (compareRows && a[i].layerIndex != b[i].layerIndex)) {
            return false;
        }
    }
    return true;
}

} // namespace

model::Composition settingComposedElements(const Composition& composition, std::vector<ComposedElement> layers)
{
    return Composition(composition.canvasFrame, std::move(layers), composition.id(), composition.propGuid);
}

model::Composition settingCanvasFrame(const Composition& composition, const QRectF& canvasFrame)
{
    return Composition(canvasFrame, composition.composedElements, composition.id(), composition.propGuid);
}

std::vector<ComposedElement> composedElementsOverlapping(
    const Composition& composition, std::int64_t start, std::int64_t end)
{
    std::vector<ComposedElement> overlapping;
    for (const ComposedElement& layer : composition.composedElements) {
        if (layer.startTick < end && layer.endTick() > start) {
            overlapping.push_back(layer);
        }
    }
    return overlapping;
}

PlacedLayer addingComposedElement(const Composition& composition, ComposedElement layer)
{
    const auto overlapping = composedElementsOverlapping(composition, layer.startTick, layer.endTick());
    layer.layerIndex = overlapping.empty() ? 0 : overlapping.back().layerIndex + 1;
    std::vector<ComposedElement> layers = composition.composedElements;
    layers.push_back(layer);
    return { settingComposedElements(composition, std::move(layers)), std::move(layer) };
}

PlacedLayer insertingComposedElement(const Composition& composition, ComposedElement layer, std::int64_t layerIndex)
{
    const std::int64_t start = layer.startTick;
    std::vector<ComposedElement> layers = composition.composedElements;
    const auto position = std::find_if(layers.begin(), layers.end(), [&](const ComposedElement& other) {
        return other.layerIndex > layerIndex || (other.layerIndex == layerIndex && other.startTick > start);
    });
    auto index = static_cast<std::size_t>(position - layers.begin());

    layer.layerIndex = layerIndex;
    if (index < layers.size() && layers[index].layerIndex == layerIndex && layers[index].startTick < layer.endTick()) {
        layer = cutOrKept(layer, layers[index].startTick - start);
    }
    if (index > 0 && layers[index - 1].layerIndex == layerIndex) {
        ComposedElement& predecessor = layers[index - 1];
        if (predecessor.startTick == start) {
            layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(index - 1));
        } else if (predecessor.endTick() > start) {
            predecessor = cutOrKept(predecessor, start - predecessor.startTick);
        }
    }
    layers.push_back(layer);
    return { settingComposedElements(composition, std::move(layers)), std::move(layer) };
}

std::optional<PlacedLayer> moving(const Composition& composition, const ComposedElement& layer,
    std::int64_t startTick, const std::vector<ComposedElement>& othersOnLayer)
{
    std::int64_t runningEnd = startTick + layer.duration();
    std::vector<ComposedElement> layers;
    for (const ComposedElement& other : othersOnLayer) {
        if (other.startTick < startTick) {
            layers.push_back(other.endTick() > startTick ? cutOrKept(other, startTick - other.startTick) : other);
        } else if (other.startTick < runningEnd) {
            layers.push_back(settingStartTick(other, runningEnd));
            runningEnd += other.duration();
        } else {
            layers.push_back(other);
        }
    }
    for (const ComposedElement& other : composition.composedElements) {
        if (other.layerIndex != layer.layerIndex) {
            layers.push_back(other);
        }
    }
    ComposedElement moved = settingStartTick(layer, startTick);
    layers.push_back(moved);
    std::stable_sort(layers.begin(), layers.end(), [](const ComposedElement& a, const ComposedElement& b) { return a < b; });
    if (sameTiming(layers, composition.composedElements, false)) {
        return std::nullopt;
    }
    return PlacedLayer { settingComposedElements(composition, std::move(layers)), std::move(moved) };
}

std::optional<PlacedLayer> moving(const Composition& composition, const ComposedElement& layer,
    std::int64_t startTick, std::int64_t layerIndex, bool asNewLayer)
{
    const std::vector<ComposedElement>& old = composition.composedElements;
    const auto found = std::find_if(old.begin(), old.end(), [&](const ComposedElement& other) { return other.id == layer.id; });
    if (found == old.end()) {
        return std::nullopt;
    }
    const std::int64_t oldRow = found->layerIndex;
    const bool sharesRow = (found != old.begin() && std::prev(found)->layerIndex == oldRow)
        || (std::next(found) != old.end() && std::next(found)->layerIndex == oldRow);

    std::vector<ComposedElement> layers;
    for (auto it = old.begin(); it != old.end(); ++it) {
        if (it == found) {
            continue;
        }
        std::int64_t row = it->layerIndex;
        if (sharesRow) {
            row -= row <= layerIndex ? 1 : 0;
        } else if (oldRow < layerIndex) {
            row -= (row > oldRow && row <= layerIndex) ? 1 : 0;
        } else if (oldRow > layerIndex) {
            row += (row >= layerIndex && row < oldRow) ? 1 : 0;
        }
        layers.push_back(settingLayerIndex(*it, row));
    }

    const std::int64_t end = startTick + layer.duration();
    if (!asNewLayer) {
        const bool rowBelowIsFree = std::none_of(layers.begin(), layers.end(), [&](const ComposedElement& other) {
            return other.layerIndex == layerIndex - 1 && other.startTick < end && other.endTick() > startTick;
        });
        if (rowBelowIsFree) {
            for (ComposedElement& other : layers) {
                other.layerIndex += other.layerIndex < layerIndex ? 1 : 0;
            }
        }
    }

    ComposedElement moved = settingStartTickAndLayerIndex(*found, startTick, layerIndex);
    const auto before = std::find_if(layers.begin(), layers.end(), [&](const ComposedElement& other) { return moved < other; });
    layers.insert(before, moved);
    if (sameTiming(layers, old, true)) {
        return std::nullopt;
    }
    return PlacedLayer { settingComposedElements(composition, std::move(layers)), std::move(moved) };
}

std::optional<Composition> removingComposedElement(const Composition& composition, const QUuid& id)
{
    std::vector<ComposedElement> layers = composition.composedElements;
    const auto found = std::find_if(layers.begin(), layers.end(), [&](const ComposedElement& layer) { return layer.id == id; });
    if (found == layers.end()) {
        return std::nullopt;
    }
    layers.erase(found);
    return settingComposedElements(composition, std::move(layers));
}

std::optional<Composition> compactingLayerIndexes(const Composition& composition)
{
    const std::vector<ComposedElement>& old = composition.composedElements;
    if (old.empty()) {
        return std::nullopt;
    }
    std::map<std::int64_t, std::int64_t> ranks;
    for (const ComposedElement& layer : old) {
        ranks.emplace(layer.layerIndex, 0);
    }
    const std::int64_t lowest = ranks.begin()->first;
    const std::int64_t highest = ranks.rbegin()->first;
    if (lowest == 0 && highest == static_cast<std::int64_t>(ranks.size()) - 1) {
        return std::nullopt;
    }
    std::int64_t rank = 0;
    for (auto& entry : ranks) {
        entry.second = rank++;
    }
    std::vector<ComposedElement> layers;
    layers.reserve(old.size());
    for (const ComposedElement& layer : old) {
        layers.push_back(settingLayerIndex(layer, ranks.at(layer.layerIndex)));
    }
    return settingComposedElements(composition, std::move(layers));
}

std::vector<ComposedElement> composedElementsNearestTo(const Composition& composition, std::int64_t tick)
{
    const auto distance = [tick](const ComposedElement& layer) {
        return std::max({ layer.startTick - tick, tick - layer.endTick(), std::int64_t { 0 } });
    };
    std::vector<ComposedElement> nearest;
    std::optional<std::int64_t> best;
    for (const ComposedElement& layer : composition.composedElements) {
        const std::int64_t d = distance(layer);
        if (!best || d < *best) {
            best = d;
            nearest.clear();
        }
        if (d == *best) {
            nearest.push_back(layer);
        }
    }
    return nearest;
}

std::optional<std::int64_t> lastLayerIndex(const Composition& composition)
{
    if (composition.composedElements.empty()) {
        return std::nullopt;
    }
    return composition.composedElements.back().layerIndex;
}

const ComposedElement& replacingComposedElement(const ComposedElement& candidate, const ComposedElement& layer)
{
    return candidate.id == layer.id ? layer : candidate;
}

Composition replacingComposedElement(const Composition& composition, const ComposedElement& layer)
{
    std::vector<ComposedElement> layers;
    layers.reserve(composition.composedElements.size());
    for (const ComposedElement& candidate : composition.composedElements) {
        layers.push_back(replacingComposedElement(candidate, layer));
    }
    return settingComposedElements(composition, std::move(layers));
}

Composition replacingComposedElement(
    const Composition& composition, const QUuid& id, const std::vector<ComposedElement>& layers)
{
    std::vector<ComposedElement> replaced;
    for (const ComposedElement& candidate : composition.composedElements) {
        if (candidate.id == id) {
            replaced.insert(replaced.end(), layers.begin(), layers.end());
        } else {
            replaced.push_back(candidate);
        }
    }
    return settingComposedElements(composition, std::move(replaced));
}

Composition replacingElement(const Composition& composition, const model::ComposableElementWrapper& element)
{
    std::vector<ComposedElement> layers = composition.composedElements;
    for (ComposedElement& layer : layers) {
        if (layer.element.id() == element.id()) {
            layer.element = element;
        }
    }
    return settingComposedElements(composition, std::move(layers));
}

} // namespace worker
