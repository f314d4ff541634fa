#pragma once

#include <PersistentStore/RecordInputs.hpp>

#include <CoreDataModel/ManagedElementDocument.hpp>

#include <Model/CompositionDocument.hpp>

#include <platform/objectstore/Context.hpp>

#include <memory>

// A project is stored as a composition-document record: its settings and view state, and its composition.
// Errors are core_data_model::ManagedModelException unless said otherwise; errors of the composition
// operations pass on.
namespace persistent_store {

// Settings absent or unrecognised read as their defaults. compositionNotFound, cameraPositionInvalid,
// captureTypeInvalid.
[[nodiscard]] model::CompositionDocument readCompositionDocument(
    const core_data_model::ManagedCompositionDocument& record, const MakeWorker& makeWorker);
// A new record with a composition record of its own (a stored composition is taken only when nothing holds
// it), unsaved. downcastFailed.
std::shared_ptr<core_data_model::ManagedCompositionDocument> insertCompositionDocument(
    const model::CompositionDocument& document, const RecordCreationInputs& inputs,
    platform::objectstore::Context& context);
// After a save. persistentStoreIdNotMatched, temporaryObjectId.
void bindPersistentStoreIds(
    const core_data_model::ManagedCompositionDocument& record, const model::CompositionDocument& document);
// Writes what differs, reconciles the composition and saves, all in one transaction: on any error the context
// is rolled back whole and the error is thrown; the values learn the IDs of new layer records only after the
// save. Gives the layers left out, whose elements the store no longer has (at any depth); everything else is
// saved. managedObjectContextNotFound, compositionNotFound; the save error
// (platform::objectstore::ObjectStoreException).
std::vector<QUuid> updateCompositionDocument(
    core_data_model::ManagedCompositionDocument& record, const model::CompositionDocument& document);
// Turns the old stored video size into today's settings (and rescales camera motion) and removes it; unsaved.
void convertOldVideoResolution(core_data_model::ManagedCompositionDocument& record);

} // namespace persistent_store
