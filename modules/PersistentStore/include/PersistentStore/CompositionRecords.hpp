#pragma once

#include <PersistentStore/ElementCache.hpp>
#include <PersistentStore/RecordInputs.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>

#include <Model/Composition.hpp>

#include <platform/objectstore/Context.hpp>

#include <memory>

// A composition (a project's, or a nested one shown by a layer) is stored as a composition record whose
// ordered `composedElements` hold its layer records. Errors are core_data_model::ManagedModelException unless
// said otherwise; errors of the layer operations pass on. Nothing here saves.
namespace persistent_store {

// Which stored composition with the value's uuid an insert may take instead of making a new record. A
// composition never changes hands: a project's own composition is never taken for another use.
enum class CompositionReuse {
    // Any stored composition that is no project's (a nested composition may be shown by several layers).
    unlessProjectComposition,
    // Only one that neither a project nor a layer holds (a new project's composition).
    onlyUnowned,
};

// The layers in layer-index, start-tick order. uuidNotFound.
[[nodiscard]] model::Composition readComposition(
    const core_data_model::ManagedComposition& record, ElementCache* elementCache, const MakeWorker& makeWorker);
// The stored composition with the value's uuid, unchanged, when `reuse` allows it; otherwise a new record with
// new layer records (the value's persistent-store id is emptied so that binding gives it the new record).
// composableElementTypeDoesNotMatch, downcastFailed.
std::shared_ptr<core_data_model::ManagedComposition> insertComposition(const model::Composition& composition,
    const RecordCreationInputs& inputs, platform::objectstore::Context& context, CompositionReuse reuse);
// After a save. uuidNotMatched, persistentStoreIdNotMatched, temporaryObjectId, composedElementCountsNotEqual.
void bindPersistentStoreIds(const core_data_model::ManagedComposition& record, const model::Composition& composition);
// Reconciles the stored layers with the value's: layers the value dropped leave (the orphan clean-up deletes
// them later), new ones are attached, all are matched by uuid, put in the value's order and updated. A layer
// record of another composition is never taken away from it: the layer gets a record of its own. Layer records
// made here are entered in `pending`, and so is each new layer whose element the store no longer has, which is left
// out. managedObjectContextNotFound, uuidNotMatched, uuidNotFound, composedElementCountsNotEqual.
void updateComposition(core_data_model::ManagedComposition& record, const model::Composition& composition,
    PendingObjectIds& pending);

} // namespace persistent_store
