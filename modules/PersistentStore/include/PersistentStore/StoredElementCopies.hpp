#pragma once

#include <PersistentStore/PersistentStore.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/TextElement.hpp>

#include <platform/errors/CodedException.hpp>

#include <QString>

#include <string>

namespace persistent_store {

enum class DrawingSequenceCloneWithPersistentStoreError { drawingNotFound };

// "DrawingSequenceCloneWithPersistentStoreError.<case>".
[[nodiscard]] std::string describe(DrawingSequenceCloneWithPersistentStoreError error);

using DrawingSequenceCloneWithPersistentStoreException
    = platform::errors::CodedException<DrawingSequenceCloneWithPersistentStoreError>;

// A copy of a stored drawing sequence under new identifiers, inserted and saved in the store named
// `storeIdentifier`: each copied drawing carries its source drawing's stored graphics and rendering data. Throws
// drawingNotFound when the store asks for a drawing that is no copy of a source drawing, and passes on the
// store's errors (an unknown store, a source drawing that is not stored, a failed save); a failed copy leaves
// nothing of itself in the store.
[[nodiscard]] model::DrawingSequence copyingToStore(
    PersistentStore& store, const model::DrawingSequence& drawingSequence, const QString& storeIdentifier);

// A copy of a stored text element under a new identifier, inserted and saved in the store of the source.
[[nodiscard]] model::TextElement copyingToStore(PersistentStore& store, const model::TextElement& textElement);

// The element the second piece of a split layer gets: texts and drawing sequences copied into the store that
// holds the layer's element (they belong to one layer each); any other kind is shared by both pieces as it is.
// Main thread only, like the store. Throws the errors of the copies.
[[nodiscard]] model::ComposableElementWrapper storedSplitCopy(
    PersistentStore& store, const model::ComposedElement& layer);

} // namespace persistent_store
