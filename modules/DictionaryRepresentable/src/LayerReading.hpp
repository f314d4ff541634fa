#pragma once

#include "ReadSession.hpp"

#include <DictionaryRepresentable/Dictionary.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>

// The readers of layers, compositions and elements within one session; only the public readers commit it.
namespace dictionary_representable::layer_reading {

[[nodiscard]] model::ComposedElement readLayer(const Dictionary& dictionary, IdMap& idMap, ReadSession& session);
[[nodiscard]] model::Composition readComposition(const Dictionary& dictionary, IdMap& idMap, ReadSession& session);
// Chooses the reader by "type"; none when it names no kind (the caller reports that).
[[nodiscard]] std::optional<model::ComposableElementWrapper> readElement(
    const Dictionary& dictionary, IdMap& idMap, ReadSession& session);

} // namespace dictionary_representable::layer_reading
