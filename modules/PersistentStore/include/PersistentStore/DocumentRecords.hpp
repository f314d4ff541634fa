#pragma once

#include <PersistentStore/DrawingRecords.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>

#include <Model/DrawingSequenceDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <memory>
#include <optional>

// The drawing editor's document of a sequence, and the gallery entries. Errors are
// core_data_model::ManagedModelException, except failed saves (platform::objectstore::ObjectStoreException).
namespace persistent_store {

// The document around `drawingSequence`, the sequence value the caller holds for the record's sequence.
// Selected elements and nodes are not stored and read as none.
[[nodiscard]] model::DrawingSequenceDocument readDrawingSequenceDocument(
    const core_data_model::ManagedDrawingSequenceDocument& record, model::DrawingSequence drawingSequence);
// Writes every setting that differs, updates the sequence record and saves; any failure rolls the context
// back. managedObjectContextNotFound (a record without a context is an error, never left unsaved in
// silence), drawingSequenceNotFound; errors of the sequence update; the save error.
void updateDrawingSequenceDocument(core_data_model::ManagedDrawingSequenceDocument& record,
    const model::DrawingSequenceDocument& document, const DrawingStoreDataProvider* storeDataProvider);
// Saves, inserts the document of `drawingSequence` with the document's settings (the defaults without one)
// and saves again; the second save rolls back on failure. managedObjectContextNotFound, downcastFailed.
std::shared_ptr<core_data_model::ManagedDrawingSequenceDocument> insertDrawingSequenceDocument(
    const std::optional<model::DrawingSequenceDocument>& document,
    const std::shared_ptr<core_data_model::ManagedDrawingSequence>& drawingSequence);

// A record without uuid gets a fresh one, saved at once; one without date reads as now (not stored).
// elementDocumentNotFound; the save error.
[[nodiscard]] model::GalleryDocument readGalleryDocument(core_data_model::ManagedGalleryDocument& record);
// Writes a changed date and thumbnail; uuid, tutorial flag and link stay as they are.
void updateGalleryDocument(core_data_model::ManagedGalleryDocument& record, const model::GalleryDocument& document);
// Inserts the entry of `elementDocument`, unsaved. managedObjectContextNotFound, downcastFailed.
std::shared_ptr<core_data_model::ManagedGalleryDocument> insertGalleryDocument(const model::GalleryDocument& document,
    const std::shared_ptr<core_data_model::ManagedElementDocument>& elementDocument);
// temporaryObjectId (the record was never saved), persistentStoreIdNotMatched.
void bindPersistentStoreId(
    const core_data_model::ManagedGalleryDocument& record, const model::GalleryDocument& document);

} // namespace persistent_store
