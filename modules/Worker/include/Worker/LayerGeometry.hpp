#pragma once

#include <Worker/ElementGeometry.hpp>

#include <Model/ComposedElement.hpp>

#include <QPointF>

#include <array>
#include <cstdint>
#include <optional>

namespace worker {

// Where a layer stands on the canvas at a local tick (composition tick minus its start): the element's bounds at
// its content tick under the motion's transform. Outside 0…duration a layer is nowhere.

// The element's box on the canvas for handles: its four corners (from the untransformed bounds' (minX, minY),
// (maxX, minY), (maxX, maxY), (minX, maxY)), the motion's anchor, and the unit direction in which the motion turns
// the element with the content's own orientation taken out ((0, 0) when the motion collapses it).
struct TransformedBox {
    std::array<QPointF, 4> corners;
    QPointF anchor;
    QPointF rotation;
};

[[nodiscard]] bool containsTick(const model::ComposedElement& layer, std::int64_t localTick);

// Whether the point lies on the layer's cropped picture (near edges included, far edges not).
[[nodiscard]] bool containsPoint(const model::ComposedElement& layer, QPointF canvasPoint, double localTick);

// The axis-aligned box around the transformed bounds, crop not applied; none when the layer is absent, its motion
// gives no transform there, or its element has no bounds.
[[nodiscard]] SweptRect transformedBounds(const model::ComposedElement& layer, double localTick);

// Only for segmented motion; none outside the layer or for an element without bounds at that tick.
[[nodiscard]] std::optional<TransformedBox> transformedBox(const model::ComposedElement& layer, double localTick);

// Seeks a seekable worker to the content tick of the local tick. Outside the layer the worker goes to 0 when
// `seekToStartOutside` is set and is left alone otherwise.
void seek(const model::ComposedElement& layer, bool seekToStartOutside, double localTick, double tolerance);

// Pushes the layer's person-segmentation flag into a worker that offers the switch.
void applyPersonSegmentation(const model::ComposedElement& layer);

} // namespace worker
