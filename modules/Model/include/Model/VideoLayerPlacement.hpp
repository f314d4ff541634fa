#pragma once

#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>

#include <cstdint>
#include <vector>

namespace model {

// A video layer at any depth of nested compositions, placed on the outermost composition's timeline: where its
// movie starts to show, how far into the movie that is, for how long it shows, and at what volume. A nested
// layer shows only while every composition layer around it shows, so its span is cut to theirs.
struct VideoLayerPlacement {
    // The video layer itself (its worker draws the frames).
    ComposedElement layer;
    std::int64_t startTick;
    std::int64_t trimTick;
    std::int64_t duration;
    // The layer's audio level times those of the composition layers around it.
    float audioLevel;

    [[nodiscard]] std::int64_t endTick() const { return startTick + duration; }
};

// Every video layer of the composition and of its nested compositions (depth first, in layer order), placed on
// the composition's timeline; nested layers that never show are left out.
[[nodiscard]] std::vector<VideoLayerPlacement> videoLayerPlacements(const Composition& composition);

} // namespace model
