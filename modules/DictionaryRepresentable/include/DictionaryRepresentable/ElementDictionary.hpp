#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

#include <Model/CameraElement.hpp>
#include <Model/DataLocator.hpp>
#include <Model/Drawing.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/PDFPageTick.hpp>
#include <Model/TextElement.hpp>
#include <Model/VideoElement.hpp>

// The dictionary forms of the element kinds that need nothing beyond the id map, and of the values that travel
// with them. Every reader of a value with a "uuid" gives it a fresh identifier and records fresh -> old in the id
// map after its required keys were read; none of them ties the value to a stored object.
namespace dictionary_representable {

// {"uuid", "type": "cameraElement"}. Throws CameraElementDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::CameraElement& element);
[[nodiscard]] model::CameraElement cameraElementFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// {"bounds", "uuid", "version" (32-bit)}; a drawing read has no elements. Throws DrawingDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::Drawing& drawing);
[[nodiscard]] model::Drawing drawingFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// {"framesPerSecond", "stride", "uuid", "type": "drawingSequence", "drawings", "propGuid" when set}. The drawings
// are read (and recorded) before the sequence. Throws DrawingSequenceDictionaryException or a drawing's
// DrawingDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::DrawingSequence& sequence);
[[nodiscard]] model::DrawingSequence drawingSequenceFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// {"bounds", "uuid", "type": "imageElement"}. Throws ImageElementDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::ImageElement& element);
[[nodiscard]] model::ImageElement imageElementFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// {"t": tick, "i": page index}. Throws PDFPageTickDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::PDFPageTick& pageTick);
[[nodiscard]] model::PDFPageTick pdfPageTickFromDictionary(const Dictionary& dictionary);

// {"bounds", "pageCount", "uuid", "type": "pdfElement", "pageTicks" when set}. Throws
// PDFElementDictionaryException or a page tick's PDFPageTickDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::PDFElement& element);
[[nodiscard]] model::PDFElement pdfElementFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// The text, its fonts, colours and glyph atlas as values and archive objects. Throws
// TextElementDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::TextElement& element);
[[nodiscard]] model::TextElement textElementFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// {"bounds", "duration", "uuid", "type": "videoElement", "transform" unless the identity}. Throws
// VideoElementDictionaryException.
[[nodiscard]] Dictionary dictionary(const model::VideoElement& element);
[[nodiscard]] model::VideoElement videoElementFromDictionary(const Dictionary& dictionary, IdMap& idMap);

// {"locator": the text, "type": the case's name}. The text is not checked here: see safeDataLocator.
// Throws DataLocatorException.
[[nodiscard]] Dictionary dictionary(const model::DataLocator& locator);
[[nodiscard]] model::DataLocator dataLocatorFromDictionary(const Dictionary& dictionary);

} // namespace dictionary_representable
