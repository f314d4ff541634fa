#pragma once

#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>

#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace worker {

// A composition rebuilt around one layer, and that layer as it was placed or moved.
struct PlacedLayer {
    model::Composition composition;
    model::ComposedElement layer;
};

// Placement of layers in time and in rows. A layer spans [startTick, endTick); two spans overlap when each
// starts before the other ends, so layers that only touch do not. Every result is built through the
// composition's initializer (layers sorted again, duration recomputed); none means nothing changed.

// The layers with startTick < end and endTick > start, in stored order.
[[nodiscard]] std::vector<model::ComposedElement> composedElementsOverlapping(
    const model::Composition& composition, std::int64_t start, std::int64_t end);

// The row above the highest layer the new one overlaps, or row 0 when it overlaps none. No layer is touched.
[[nodiscard]] PlacedLayer addingComposedElement(const model::Composition& composition, model::ComposedElement layer);

// Into row `layerIndex` at the layer's start: the neighbour on the left is cut where the new layer starts (or
// removed when it starts at the same tick), and the new layer is cut where its right neighbour starts.
[[nodiscard]] PlacedLayer insertingComposedElement(
    const model::Composition& composition, model::ComposedElement layer, std::int64_t layerIndex);

// Within its row to `startTick`: a layer overlapped from the left is cut, the layers covered are pushed to the
// moved layer's end one after another. `othersOnLayer`: the other layers of the row by ascending start.
[[nodiscard]] std::optional<PlacedLayer> moving(const model::Composition& composition,
    const model::ComposedElement& layer, std::int64_t startTick, const std::vector<model::ComposedElement>& othersOnLayer);

// To row `layerIndex` at `startTick`, renumbering the other rows so that the row is free. Without `asNewLayer`
// the layer joins the row below when nothing there overlaps it. Neither it nor its neighbours are cut or pushed.
[[nodiscard]] std::optional<PlacedLayer> moving(const model::Composition& composition,
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t layerIndex, bool asNewLayer);

[[nodiscard]] std::optional<model::Composition> removingComposedElement(
    const model::Composition& composition, const QUuid& id);

// Rows renumbered 0, 1, 2, … in order; none when they already are.
[[nodiscard]] std::optional<model::Composition> compactingLayerIndexes(const model::Composition& composition);

// The layers nearest to `tick` (distance 0 inside a span, ends included), in stored order.
[[nodiscard]] std::vector<model::ComposedElement> composedElementsNearestTo(
    const model::Composition& composition, std::int64_t tick);

// The highest row, or none without layers.
[[nodiscard]] std::optional<std::int64_t> lastLayerIndex(const model::Composition& composition);

// Every layer with the given layer's id replaced by it.
[[nodiscard]] model::Composition replacingComposedElement(
    const model::Composition& composition, const model::ComposedElement& layer);
// The given layer when the ids match, else `candidate` as it is.
[[nodiscard]] const model::ComposedElement& replacingComposedElement(
    const model::ComposedElement& candidate, const model::ComposedElement& layer);
// The layer with that id replaced in place by the given layers (none or several).
[[nodiscard]] model::Composition replacingComposedElement(const model::Composition& composition, const QUuid& id,
    const std::vector<model::ComposedElement>& layers);
// Every layer whose element has the given element's id carries the given element.
[[nodiscard]] model::Composition replacingElement(
    const model::Composition& composition, const model::ComposableElementWrapper& element);
[[nodiscard]] model::Composition settingComposedElements(
    const model::Composition& composition, std::vector<model::ComposedElement> layers);
[[nodiscard]] model::Composition settingCanvasFrame(const model::Composition& composition, const QRectF& canvasFrame);

} // namespace worker
