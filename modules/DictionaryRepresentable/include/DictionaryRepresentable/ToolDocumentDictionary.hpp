#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

#include <Model/LayerToolDocuments.hpp>

namespace dictionary_representable {

// {"constrained": boolean}.
[[nodiscard]] Dictionary dictionary(const model::CropDocument& document);
// Throws CropDocumentException.
[[nodiscard]] model::CropDocument cropDocumentFromDictionary(const Dictionary& dictionary);

// All ten settings; "selectedTool" is the mask tool's position (0 wand ... 4 paint).
[[nodiscard]] Dictionary dictionary(const model::MaskDocument& document);
// Throws MaskDocumentException.
[[nodiscard]] model::MaskDocument maskDocumentFromDictionary(const Dictionary& dictionary);

// "cropDocument" and "maskDocument", each only when set.
[[nodiscard]] Dictionary dictionary(const model::ToolDocument& document);
// A part that is missing or not a dictionary is absent; a part that fails to read fails the whole document
// (CropDocumentException, MaskDocumentException).
[[nodiscard]] model::ToolDocument toolDocumentFromDictionary(const Dictionary& dictionary);

} // namespace dictionary_representable
