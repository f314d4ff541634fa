#pragma once

#include <Codable/ElementKindDispatch.hpp>
#include <Model/ComposedElement.hpp>

namespace worker {

// An element copied on a shared id map: texts, drawing sequences and compositions take new ids (recorded old to
// new); camera, image, PDF and video elements keep theirs (recorded to themselves), as their files are keyed by id.
[[nodiscard]] model::ComposableElementWrapper duplicatingElement(const model::ComposableElementWrapper& element,
    model::IdMap& idMap, const codable::ElementKindDispatch& dispatch);

// An independent copy of a layer: a new id (recorded in the map), its element duplicated on the same map, a mask
// loadable of its own under the new id, a fresh worker carrying the layer's person-segmentation flag, quad
// buffers built anew from the crop, and a new store identifier; every other field copied.
[[nodiscard]] model::ComposedElement duplicating(
    const model::ComposedElement& layer, model::IdMap& idMap, const codable::ElementKindDispatch& dispatch);

} // namespace worker
