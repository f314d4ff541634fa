#pragma once

#include <PersistentStore/ElementCache.hpp>

#include <CoreDataModel/DrawingData.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>

#include <Model/Drawing.hpp>

#include <platform/objectstore/Context.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A drawing is stored as three records: the drawing (identity, bounds, version, byte count), its graphics
// data (archived shapes and thumbnail) and its rendering data (indexed triangles). The data records are read
// on demand and turned back into faults after each read. Errors are core_data_model::ManagedModelException
// unless a function says otherwise; nothing here saves except insertEmptyDrawing.
namespace persistent_store {

// Makes a drawing's graphics and rendering data; may throw (its exception reaches the caller unchanged).
using DrawingStoreDataProvider
    = std::function<std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData>(
        const model::Drawing&)>;

// Finds the file of a resource by name (no extension); none when there is no such resource.
using ResourceLocator = std::function<std::optional<QString>(const QString& name)>;

// The application's own resources: its installed data folder, then the built-in resources.
[[nodiscard]] std::optional<QString> mainBundleResource(const QString& name);

// The record with the drawing's uuid (returned unchanged, the provider not called), or a new drawing with
// its two data records made by the provider. downcastFailed; the provider's error.
std::shared_ptr<core_data_model::ManagedDrawing> insertDrawing(const model::Drawing& drawing,
    const DrawingStoreDataProvider& storeDataProvider, platform::objectstore::Context& context);
// Saves, inserts an empty drawing (null bounds, version 0) with empty data records, saves again. Save
// failures are platform::objectstore::ObjectStoreException; the second one rolls the context back.
std::shared_ptr<core_data_model::ManagedDrawing> insertEmptyDrawing(platform::objectstore::Context& context);
// Records the record's object ID in the value's persistent-store id or checks it. uuidNotMatched,
// persistentStoreIdNotMatched.
void bindPersistentStoreIds(const core_data_model::ManagedDrawing& record, const model::Drawing& drawing);
// Writes changed bounds; on a version change with a provider, the version and new data. A drawing whose
// elements are not loaded changes nothing. uuidNotMatched; the provider's error.
void updateDrawing(core_data_model::ManagedDrawing& record, const model::Drawing& drawing,
    const DrawingStoreDataProvider* storeDataProvider);
// The drawing without its elements; a cached value when the cache holds one. uuidNotFound.
[[nodiscard]] model::Drawing readDrawing(const core_data_model::ManagedDrawing& record, ElementCache* elementCache);

// graphicsDataNotFound.
[[nodiscard]] core_data_model::DrawingGraphicsData graphicsDataValue(const core_data_model::ManagedDrawing& record);
// From the rendering record, or from the resource a resource-name locator names. renderingDataNotFound,
// renderingDataIndexTypeNotFound, resourceError, locatorTypeInvalid.
[[nodiscard]] core_data_model::DrawingRenderingData renderingDataValue(
    const core_data_model::ManagedDrawing& record, const ResourceLocator& resources = mainBundleResource);

void updateRenderingData(
    core_data_model::ManagedRenderingData& record, const core_data_model::DrawingRenderingData& renderingData);
// Bytes of index data plus vertex data.
[[nodiscard]] std::int64_t dataByteCount(const core_data_model::ManagedRenderingData& record);

// Queues refaultIfUnchanged for the record on the main queue.
void scheduleRefault(const std::shared_ptr<platform::objectstore::ManagedObject>& record);
// Turns the record back into a fault unless it has unsaved changes or no context.
void refaultIfUnchanged(const std::shared_ptr<platform::objectstore::ManagedObject>& record);

} // namespace persistent_store
