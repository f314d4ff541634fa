#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>

#include <Model/CompositionDocument.hpp>
#include <Model/DrawingSequenceDocument.hpp>

// The two documents that project packages archive. A composition document's form always holds "composition",
// a drawing-sequence document's "drawingSequence". The documents add no id map entry of their own; the values
// they hold add theirs.
namespace dictionary_representable {

// The seventeen settings always, exactly one of the three fill keys, the optional settings when set.
[[nodiscard]] Dictionary dictionary(const model::DrawingSequenceDocument& document);
// The read document has no selected elements or nodes and is tied to no stored object. Throws
// DrawingSequenceDocumentDictionaryException or the drawing sequence's errors (which come first).
[[nodiscard]] model::DrawingSequenceDocument drawingSequenceDocumentFromDictionary(
    const Dictionary& dictionary, IdMap& idMap);

// The fourteen settings always, the selected layer's position when it is one of the composition's layers, the
// optional settings when set.
[[nodiscard]] Dictionary dictionary(const model::CompositionDocument& document);
// Also converts the older "videoResolution" size into the three resolution settings. Throws
// CompositionDocumentDictionaryException, the composition's errors (which come first) or LayerMaskCopyException.
[[nodiscard]] model::CompositionDocument compositionDocumentFromDictionary(
    const Dictionary& dictionary, IdMap& idMap, const LayerReadingServices& services);

} // namespace dictionary_representable
