#pragma once

#include <Model/ComposedElement.hpp>

#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>

namespace worker {

// Edits of a layer's place in time and of its motion. Each returns a changed copy; the copy shares the layer's
// worker, quad buffers, mask and element, and none means the edit does not apply.

[[nodiscard]] model::ComposedElement settingRenderingModel(
    const model::ComposedElement& layer, std::shared_ptr<const model::RenderingModel> renderingModel);

// The layer ending at local tick `tick`, its start and trim kept. Only a segmented motion can be cut, and only
// strictly inside its duration.
[[nodiscard]] std::optional<model::ComposedElement> trimming(const model::ComposedElement& layer, std::int64_t tick);

// A still motion of the same length centred on the canvas (whose frame is centred on the origin): the element's
// own orientation, scale 1 for texts, drawings and compositions, and for camera, images, PDFs and videos the scale
// that fills the canvas with the cropped picture. When the layer already holds exactly that motion, the scale that
// fits the picture inside the canvas instead, so that a second reset toggles. Only for a segmented motion.
[[nodiscard]] std::optional<model::ComposedElement> resettingRenderingModel(
    const model::ComposedElement& layer, const QRectF& canvasFrame);

// The motion's anchor moved to the centre of the cropped element, its nodes left where they are (the picture
// moves by the change). A copy as it is for a motion that is not segmented.
[[nodiscard]] model::ComposedElement centeringAnchor(const model::ComposedElement& layer);

[[nodiscard]] model::ComposedElement settingStartTick(const model::ComposedElement& layer, std::int64_t startTick);
[[nodiscard]] model::ComposedElement settingStartTickAndTrimTick(
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t trimTick);
[[nodiscard]] model::ComposedElement settingStartTickAndLayerIndex(
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t layerIndex);
[[nodiscard]] model::ComposedElement settingLayerIndex(const model::ComposedElement& layer, std::int64_t layerIndex);

} // namespace worker
