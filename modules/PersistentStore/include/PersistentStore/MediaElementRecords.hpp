#pragma once

#include <PersistentStore/ElementCache.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>

#include <Model/DataLocator.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/PDFPageTick.hpp>
#include <Model/VideoElement.hpp>

#include <platform/objectstore/Context.hpp>

#include <memory>
#include <optional>
#include <vector>

// Image, PDF and video elements keep their media outside the store; their records hold the bounds, what the
// player needs (page count and page ticks, duration and transform) and the data locator of the media. Errors
// are core_data_model::ManagedModelException unless said otherwise; nothing here saves.
namespace persistent_store {

// ManagedImageElementException(uuidNotFound) for an absent or unreadable uuid.
[[nodiscard]] model::ImageElement readImageElement(
    const core_data_model::ManagedImageElement& record, ElementCache* elementCache);
// uuidNotFound.
[[nodiscard]] model::PDFElement readPDFElement(
    const core_data_model::ManagedPDFElement& record, ElementCache* elementCache);
// uuidNotFound.
[[nodiscard]] model::VideoElement readVideoElement(
    const core_data_model::ManagedVideoElement& record, ElementCache* elementCache);

// Write what differs; the locator is never changed. Image: ManagedImageElementException uuidNotFound /
// uuidDoesNotMatch (the uuid text must equal the id's upper-case text). PDF: uuidNotMatched. Video:
// uuidNotFound (both compare parsed ids).
void updateImageElement(core_data_model::ManagedImageElement& record, const model::ImageElement& element);
void updatePDFElement(core_data_model::ManagedPDFElement& record, const model::PDFElement& element);
void updateVideoElement(core_data_model::ManagedVideoElement& record, const model::VideoElement& element);

// The element record with the value's uuid in any letter case (returned unchanged), or a new record with
// the value's fields and the locator, unsaved. composableElementTypeDoesNotMatch, downcastFailed.
std::shared_ptr<core_data_model::ManagedImageElement> insertImageElement(
    const model::ImageElement& element, const model::DataLocator& dataLocator, platform::objectstore::Context& context);
std::shared_ptr<core_data_model::ManagedPDFElement> insertPDFElement(
    const model::PDFElement& element, const model::DataLocator& dataLocator, platform::objectstore::Context& context);
std::shared_ptr<core_data_model::ManagedVideoElement> insertVideoElement(
    const model::VideoElement& element, const model::DataLocator& dataLocator, platform::objectstore::Context& context);

// uuidNotMatched (uuid text absent or not the id's text), persistentStoreIdNotMatched.
void bindPersistentStoreId(const core_data_model::ManagedImageElement& record, const model::ImageElement& element);
void bindPersistentStoreId(const core_data_model::ManagedPDFElement& record, const model::PDFElement& element);
void bindPersistentStoreId(const core_data_model::ManagedVideoElement& record, const model::VideoElement& element);

// None unless the stored array holds page-tick objects only; none clears the attribute, an empty list is kept.
[[nodiscard]] std::optional<std::vector<model::PDFPageTick>> pageTicks(const core_data_model::ManagedPDFElement& record);
void setPageTicks(
    core_data_model::ManagedPDFElement& record, const std::optional<std::vector<model::PDFPageTick>>& pageTicks);

} // namespace persistent_store
