#pragma once

#include <PersistentStore/DrawingRecords.hpp>
#include <PersistentStore/ElementCache.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>

#include <Model/DrawingSequence.hpp>

#include <platform/objectstore/Context.hpp>

#include <memory>

// A drawing sequence is stored as a sequence record whose ordered `drawings` hold its drawing records in
// frame order. Errors are core_data_model::ManagedModelException unless said otherwise; nothing here saves
// except insertEmptyDrawingSequence.
namespace persistent_store {

// The element record with the sequence's uuid (returned unchanged), or the drawings and a new sequence
// record. composableElementTypeDoesNotMatch, downcastFailed; errors of the drawing inserts.
std::shared_ptr<core_data_model::ManagedDrawingSequence> insertDrawingSequence(const model::DrawingSequence& sequence,
    const DrawingStoreDataProvider& storeDataProvider, platform::objectstore::Context& context);
// A new sequence of one empty drawing at 15 frames per second, saved. Save failures are
// platform::objectstore::ObjectStoreException (the last one rolls back).
std::shared_ptr<core_data_model::ManagedDrawingSequence> insertEmptyDrawingSequence(
    platform::objectstore::Context& context);
// Records object IDs into the value and its drawings, or checks them. uuidNotMatched,
// persistentStoreIdNotMatched, drawingCountsNotEqual.
void bindPersistentStoreIds(
    const core_data_model::ManagedDrawingSequence& record, const model::DrawingSequence& sequence);
// Writes a changed frame rate and stride, reconciles the ordered drawings with the value's by uuid (a
// drawing record of another sequence moves over; one the value dropped is taken out, not deleted) and
// updates every drawing. managedObjectContextNotFound, uuidNotMatched, drawingsNotFound, drawingNotFound,
// drawingCountsNotEqual; errors of the drawing updates.
void updateDrawingSequence(core_data_model::ManagedDrawingSequence& record, const model::DrawingSequence& sequence,
    const DrawingStoreDataProvider* storeDataProvider);
// The sequence with its drawings (without their elements). uuidNotFound, drawingsNotFound.
[[nodiscard]] model::DrawingSequence readDrawingSequence(
    const core_data_model::ManagedDrawingSequence& record, ElementCache* elementCache);

} // namespace persistent_store
