#pragma once

#include <Model/ComposedElement.hpp>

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

[[nodiscard]] model::ComposedElement settingStartTick(const model::ComposedElement& layer, std::int64_t startTick);
[[nodiscard]] model::ComposedElement settingStartTickAndTrimTick(
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t trimTick);
[[nodiscard]] model::ComposedElement settingStartTickAndLayerIndex(
    const model::ComposedElement& layer, std::int64_t startTick, std::int64_t layerIndex);
[[nodiscard]] model::ComposedElement settingLayerIndex(const model::ComposedElement& layer, std::int64_t layerIndex);

} // namespace worker
