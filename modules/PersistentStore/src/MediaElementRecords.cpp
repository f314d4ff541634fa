#include <PersistentStore/MediaElementRecords.hpp>

#include <PersistentStore/MediaElementErrors.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include "RecordSupport.hpp"

#include <CoreDataModel/CodedAttributes.hpp>
#include <CoreDataModel/PDFPageTickSerializer.hpp>

#include <platform/archive/ArchiveObject.hpp>

namespace persistent_store {

namespace objectstore = platform::objectstore;
namespace archive = platform::archive;
using namespace core_data_model;
using detail::fail;

namespace {

template <typename Value> void enterInCache(ElementCache* elementCache, const Value& value)
{
    if (elementCache != nullptr) {
        elementCache->insert_or_assign(value.id(), model::ComposableElementWrapper(value));
    }
}

// The stored element with the value's uuid, which must be of the record class.
template <typename Record>
std::shared_ptr<Record> storedElement(const QUuid& id, objectstore::Context& context)
{
    const auto stored = PersistentStore::fetchComposableElement(detail::uuidText(id), context);
    if (stored == nullptr) {
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<Record>(stored);
    if (typed == nullptr) {
        fail(ManagedModelError::composableElementTypeDoesNotMatch);
    }
    return typed;
}

template <typename Record, typename Value> void bindByUuidText(const Record& record, const Value& element)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid || *uuid != detail::uuidText(element.id())) {
        fail(ManagedModelError::uuidNotMatched);
    }
    detail::bindObjectId(*element.persistentStoreId(), record.objectId());
}

void writeBoundsIfChanged(ManagedMediaElement& record, const QRectF& bounds)
{
    if (!detail::sameRect(record.bounds(), bounds)) {
        record.setBounds(bounds);
    }
}

bool samePageTicks(
    const std::optional<std::vector<model::PDFPageTick>>& a, const std::optional<std::vector<model::PDFPageTick>>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    if (a->size() != b->size()) {
        return false;
    }
    for (std::size_t index = 0; index < a->size(); ++index) {
        if ((*a)[index].tick != (*b)[index].tick || (*a)[index].pageIndex != (*b)[index].pageIndex) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<model::PDFPageTick>> pageTicks(const ManagedPDFElement& record)
{
    const std::any stored = record.object("pageTicksObj");
    const auto* object = std::any_cast<archive::ArchiveObject>(&stored);
    const archive::ObjectArray* array = object != nullptr ? object->asArray() : nullptr;
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<model::PDFPageTick> ticks;
    ticks.reserve(array->size());
    for (const archive::ArchiveObject& element : *array) {
        const auto serializer = element.asCodable<PDFPageTickSerializer>();
        if (serializer == nullptr) {
            return std::nullopt;
        }
        ticks.push_back(serializer->pageTick());
    }
    return ticks;
}

void setPageTicks(ManagedPDFElement& record, const std::optional<std::vector<model::PDFPageTick>>& ticks)
{
    if (!ticks) {
        record.setObject("pageTicksObj", std::any());
        return;
    }
    archive::ObjectArray array;
    array.reserve(ticks->size());
    for (const model::PDFPageTick& tick : *ticks) {
        array.push_back(archive::ArchiveObject::codable(
            std::make_shared<PDFPageTickSerializer>(tick.tick, tick.pageIndex)));
    }
    record.setObject("pageTicksObj", archive::ArchiveObject::array(std::move(array)));
}

model::ImageElement readImageElement(const ManagedImageElement& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = record.id();
    if (!id) {
        throw ManagedImageElementException(ManagedImageElementError::uuidNotFound);
    }
    model::ImageElement element(*id, record.bounds());
    element.persistentStoreId()->setObjectIdentifier(record.objectId());
    enterInCache(elementCache, element);
    return element;
}

model::PDFElement readPDFElement(const ManagedPDFElement& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = record.id();
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    model::PDFElement element(*id, record.bounds(), record.integer("pageCount").value_or(0), pageTicks(record));
    element.persistentStoreId()->setObjectIdentifier(record.objectId());
    enterInCache(elementCache, element);
    return element;
}

model::VideoElement readVideoElement(const ManagedVideoElement& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = record.id();
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    model::VideoElement element(*id, record.bounds(), record.real("duration").value_or(0), record.transform());
    element.persistentStoreId()->setObjectIdentifier(record.objectId());
    enterInCache(elementCache, element);
    return element;
}

void updateImageElement(ManagedImageElement& record, const model::ImageElement& element)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid) {
        throw ManagedImageElementException(ManagedImageElementError::uuidNotFound);
    }
    if (*uuid != detail::uuidText(element.id())) {
        throw ManagedImageElementException(ManagedImageElementError::uuidDoesNotMatch);
    }
    writeBoundsIfChanged(record, element.bounds);
}

void updatePDFElement(ManagedPDFElement& record, const model::PDFElement& element)
{
    if (record.id() != element.id()) {
        fail(ManagedModelError::uuidNotMatched);
    }
    writeBoundsIfChanged(record, element.bounds);
    if (record.integer("pageCount") != element.pageCount) {
        record.setValue("pageCount", element.pageCount);
    }
    if (!samePageTicks(pageTicks(record), element.pageTicks)) {
        setPageTicks(record, element.pageTicks);
    }
}

void updateVideoElement(ManagedVideoElement& record, const model::VideoElement& element)
{
    if (record.id() != element.id()) {
        fail(ManagedModelError::uuidNotFound);
    }
    writeBoundsIfChanged(record, element.bounds);
    if (record.real("duration") != element.duration) {
        record.setValue("duration", element.duration);
    }
    if (record.transform() != element.transform) {
        record.setTransform(element.transform);
    }
}

std::shared_ptr<ManagedImageElement> insertImageElement(
    const model::ImageElement& element, const model::DataLocator& dataLocator, objectstore::Context& context)
{
    if (auto stored = storedElement<ManagedImageElement>(element.id(), context)) {
        return stored;
    }
    auto record = detail::insertRecord<ManagedImageElement>(context, ManagedModelError::downcastFailed);
    record->setValue("uuid", detail::uuidText(element.id()));
    record->setBounds(element.bounds);
    record->setDataLocator(dataLocator);
    return record;
}

std::shared_ptr<ManagedPDFElement> insertPDFElement(
    const model::PDFElement& element, const model::DataLocator& dataLocator, objectstore::Context& context)
{
    if (auto stored = storedElement<ManagedPDFElement>(element.id(), context)) {
        return stored;
    }
    auto record = detail::insertRecord<ManagedPDFElement>(context, ManagedModelError::downcastFailed);
    record->setValue("uuid", detail::uuidText(element.id()));
    record->setBounds(element.bounds);
    record->setValue("pageCount", element.pageCount);
    setPageTicks(*record, element.pageTicks);
    record->setDataLocator(dataLocator);
    return record;
}

std::shared_ptr<ManagedVideoElement> insertVideoElement(
    const model::VideoElement& element, const model::DataLocator& dataLocator, objectstore::Context& context)
{
    if (auto stored = storedElement<ManagedVideoElement>(element.id(), context)) {
        return stored;
    }
    auto record = detail::insertRecord<ManagedVideoElement>(context, ManagedModelError::downcastFailed);
    record->setValue("uuid", detail::uuidText(element.id()));
    record->setBounds(element.bounds);
    record->setValue("duration", element.duration);
    record->setTransform(element.transform);
    record->setDataLocator(dataLocator);
    return record;
}

void bindPersistentStoreId(const ManagedImageElement& record, const model::ImageElement& element)
{
    bindByUuidText(record, element);
}

void bindPersistentStoreId(const ManagedPDFElement& record, const model::PDFElement& element)
{
    bindByUuidText(record, element);
}

void bindPersistentStoreId(const ManagedVideoElement& record, const model::VideoElement& element)
{
    bindByUuidText(record, element);
}

} // namespace persistent_store
