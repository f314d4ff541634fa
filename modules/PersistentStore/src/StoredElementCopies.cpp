#include <PersistentStore/StoredElementCopies.hpp>

#include <Model/ElementKinds.hpp>

#include <algorithm>

namespace persistent_store {

namespace {

// The store's pending changes are saved first, so that a copy that fails half-way can be rolled back without
// taking anything else with it, and leaves no records behind for a later save to write.
template <typename Step> void insertingAlone(platform::objectstore::Context& context, Step&& step)
{
    context.save();
    try {
        step();
    } catch (...) {
        context.rollback();
        throw;
    }
}

} // namespace

std::string describe(DrawingSequenceCloneWithPersistentStoreError error)
{
    switch (error) {
    case DrawingSequenceCloneWithPersistentStoreError::drawingNotFound:
        return "DrawingSequenceCloneWithPersistentStoreError.drawingNotFound";
    }
    return "DrawingSequenceCloneWithPersistentStoreError";
}

model::DrawingSequence copyingToStore(
    PersistentStore& store, const model::DrawingSequence& drawingSequence, const QString& storeIdentifier)
{
    model::IdMap idMap;
    model::DrawingSequence copy = drawingSequence.duplicate(idMap);
    // Each copied drawing takes the stored data of the source drawing it was copied from.
    const DrawingStoreDataProvider sourceData = [&store, &drawingSequence, &idMap](const model::Drawing& copied) {
        const auto& sources = drawingSequence.drawings;
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const model::Drawing& drawing) {
            const auto mapped = idMap.find(drawing.id);
            return mapped != idMap.end() && mapped->second == copied.id;
        });
        if (source == sources.end()) {
            throw DrawingSequenceCloneWithPersistentStoreException(
                DrawingSequenceCloneWithPersistentStoreError::drawingNotFound);
        }
        return store.drawingData(*source->persistentStoreId);
    };
    insertingAlone(
        store.context(storeIdentifier), [&] { store.insertDrawingSequence(copy, sourceData, storeIdentifier); });
    return copy;
}

model::TextElement copyingToStore(PersistentStore& store, const model::TextElement& textElement)
{
    const QString storeIdentifier = PersistentStore::storeIdentifier(*textElement.persistentStoreId());
    model::IdMap idMap;
    model::TextElement copy = textElement.duplicate(idMap);
    insertingAlone(store.context(storeIdentifier), [&] { store.insertTextElement(copy, storeIdentifier); });
    return copy;
}

model::ComposableElementWrapper storedSplitCopy(PersistentStore& store, const model::ComposedElement& layer)
{
    if (const auto* text = layer.element.textElement()) {
        return copyingToStore(store, *text);
    }
    if (const auto* sequence = layer.element.drawingSequence()) {
        return copyingToStore(store, *sequence, PersistentStore::storeIdentifier(*sequence->persistentStoreId()));
    }
    return layer.element;
}

} // namespace persistent_store
