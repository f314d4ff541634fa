#pragma once

#include <PersistentStore/ElementCache.hpp>
#include <PersistentStore/RecordInputs.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Common/ChromaFilter.hpp>

#include <Model/CameraElement.hpp>
#include <Model/ComposedElement.hpp>

#include <platform/objectstore/Context.hpp>

#include <memory>
#include <optional>

// A layer is stored as a layer record with its own chroma-filter and tool-settings records, its motion as a
// keyed archive, and a link to the record of the element it shows (shared between layers; one camera record
// per store). Errors are core_data_model::ManagedModelException unless said otherwise; errors of the element,
// tool-settings and motion readers pass on. Nothing here saves.
namespace persistent_store {

// uuidNotFound, renderingModelNotFound, renderingModelDataInvalid, invalidRenderingModelType, elementTypeInvalid,
// elementTypeDoesNotMatch. No stored attribute changes: the motion read is remembered beside the record.
[[nodiscard]] model::ComposedElement readComposedElement(
    core_data_model::ManagedComposedElement& record, ElementCache* elementCache, const MakeWorker& makeWorker);
// The layer's element value of its kind. elementTypeInvalid.
[[nodiscard]] model::ComposableElementWrapper readComposableElement(
    const core_data_model::ManagedComposedElement& record, ElementCache* elementCache, const MakeWorker& makeWorker);
// The cached camera value when the cache holds one under the id. uuidNotFound, elementTypeDoesNotMatch.
[[nodiscard]] model::CameraElement readCameraElement(
    const core_data_model::ManagedCameraElement& record, ElementCache* elementCache);

// A new layer record with a new record of its element (or the stored element with the element's uuid, or the
// store's camera record). The layer value's persistent-store id is emptied: it names the new record once
// bound. downcastFailed, dataLocatorNotFound, renderingModelInvalid.
std::shared_ptr<core_data_model::ManagedComposedElement> insertComposedElement(
    const model::ComposedElement& layer, const RecordCreationInputs& inputs, platform::objectstore::Context& context);
// A new layer record showing an element record that exists. managedObjectContextNotFound, downcastFailed.
std::shared_ptr<core_data_model::ManagedComposedElement> insertComposedElement(
    const model::ComposedElement& layer, const std::shared_ptr<core_data_model::ManagedComposableElement>& element);
// Writes what differs into the layer's record and its element's. New layer records of nested compositions are
// entered in `pending`. managedObjectContextNotFound, uuidNotMatched, elementTypeInvalid, insertNewObjectType.
void updateComposedElement(core_data_model::ManagedComposedElement& record, const model::ComposedElement& layer,
    PendingObjectIds& pending);
// Stages the layer's stored mask file ("Masks/<UUID>.PNG") from the file its mask names, to be put in place once
// the update's save has committed; nothing without a mask or when the mask names that very file. Throws
// std::system_error when the file cannot be staged.
void stageMaskFile(const model::ComposedElement& layer, PendingObjectIds& pending);
// After a save. uuidNotMatched, persistentStoreIdNotMatched, elementTypeInvalid.
void bindPersistentStoreIds(const core_data_model::ManagedComposedElement& record, const model::ComposedElement& layer);
void bindPersistentStoreId(const core_data_model::ManagedCameraElement& record, const model::CameraElement& camera);

// A new chroma-filter record from the filter, or from the defaults (pure green, `defaultEnabled`, threshold
// 0.4, smoothing 0.1). insertNewObjectType.
std::shared_ptr<core_data_model::ManagedChromaFilter> insertChromaFilter(
    const std::optional<common::ChromaFilter>& filter, bool defaultEnabled, platform::objectstore::Context& context);
void updateChromaFilter(core_data_model::ManagedChromaFilter& record, const common::ChromaFilter& filter);

// Multiplies the node scales of a camera layer's segmented motion; anything else is left as it is.
void rescaleCameraMotion(core_data_model::ManagedComposedElement& record, double factor);

} // namespace persistent_store
