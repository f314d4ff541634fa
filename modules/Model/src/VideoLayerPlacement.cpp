#include "Model/VideoLayerPlacement.hpp"

#include <algorithm>

namespace model {

namespace {

// A placement inside the composition that `outer` shows, moved onto the timeline `outer` lies on: the nested
// timeline's tick 0 falls at the outer layer's start minus its trim, and only the outer layer's span shows.
std::optional<VideoLayerPlacement> placedThrough(const ComposedElement& outer, VideoLayerPlacement inner)
{
    const std::int64_t nestedOrigin = outer.startTick - outer.trimTick;
    const std::int64_t innerStart = nestedOrigin + inner.startTick;
    const std::int64_t start = std::max(outer.startTick, innerStart);
    const std::int64_t end = std::min(outer.endTick(), innerStart + inner.duration);
    if (end < start) {
        return std::nullopt;
    }
    inner.trimTick += start - innerStart;
    inner.startTick = start;
    inner.duration = end - start;
    inner.audioLevel *= outer.audioLevel;
    return inner;
}

} // namespace

std::vector<VideoLayerPlacement> videoLayerPlacements(const Composition& composition)
{
    std::vector<VideoLayerPlacement> placements;
    for (const ComposedElement& layer : composition.composedElements) {
        if (layer.element.videoElement() != nullptr) {
            placements.push_back({ layer, layer.startTick, layer.trimTick, layer.duration(), layer.audioLevel });
        } else if (const Composition* nested = layer.element.composition()) {
            for (VideoLayerPlacement& inner : videoLayerPlacements(*nested)) {
                if (auto placed = placedThrough(layer, std::move(inner))) {
                    placements.push_back(std::move(*placed));
                }
            }
        }
    }
    return placements;
}

} // namespace model
