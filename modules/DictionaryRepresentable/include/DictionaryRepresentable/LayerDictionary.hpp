#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Common/Directories.hpp>
#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>

namespace dictionary_representable {

// What reading layers needs beyond the dictionary: workers for the elements read, and the folders whose Masks
// folder holds the layers' mask files.
struct LayerReadingServices {
    const codable::ElementKindDispatch& dispatch;
    const common::Directories& directories;
    // Off for readers that bring every layer's mask file themselves (project packages): a masked layer then
    // names its own fresh mask file, which the reader writes, and no local file is looked at or copied.
    bool copiesLocalMasks = true;
    // Off for readers whose layers go to the store unseen (project packages, read on a pool thread): a worker
    // builds GPU objects, which only the GUI thread may, and nothing there draws the layers.
    bool makesWorkers = true;
};

// The element's own form, which names its kind under "type".
[[nodiscard]] Dictionary dictionary(const model::ComposableElementWrapper& element);

// The layer form. A layer whose motion model is of neither kind cannot be written (std::logic_error
// "UNIMPLEMENTED RENDERING MODEL"); every layer the model builds has one of the two.
[[nodiscard]] Dictionary dictionary(const model::ComposedElement& layer);

// {"canvasFrame", "composedElements", "uuid", "type": "composition", "propGuid" when set}.
[[nodiscard]] Dictionary dictionary(const model::Composition& composition);

// Reads a layer with fresh identifiers throughout and a new worker (none when the services make none). A masked
// layer gets its own copy of the mask file of the layer it was written from, named by its fresh identifier; copies
// are made only once the whole read has succeeded, so a failed read leaves no file behind. Throws
// ComposedElementDictionaryException, the errors of the nested readers (chroma filter, tool document, motion model,
// element), or LayerMaskCopyException.
[[nodiscard]] model::ComposedElement composedElementFromDictionary(
    const Dictionary& dictionary, IdMap& idMap, const LayerReadingServices& services);

// Reads a composition and its layers as composedElementFromDictionary does. Throws
// CompositionDictionaryException, a layer's errors, or LayerMaskCopyException.
[[nodiscard]] model::Composition compositionFromDictionary(
    const Dictionary& dictionary, IdMap& idMap, const LayerReadingServices& services);

} // namespace dictionary_representable
