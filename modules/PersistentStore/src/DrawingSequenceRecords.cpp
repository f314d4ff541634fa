#include <PersistentStore/DrawingSequenceRecords.hpp>

#include <PersistentStore/PersistentStore.hpp>

#include "RecordSupport.hpp"

#include <CoreDataModel/CodedAttributes.hpp>

#include <platform/geometry/Offset.hpp>

#include <algorithm>
#include <set>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using detail::fail;

namespace {

constexpr std::int64_t emptySequenceFramesPerSecond = 15;

platform::geometry::Offset storedStride(const ManagedDrawingSequence& record)
{
    return coded::boxedValue<platform::geometry::Offset>(record, "strideValue").value_or(platform::geometry::Offset {});
}

void requireMatchingUuid(const ManagedDrawingSequence& record, const model::DrawingSequence& sequence)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid || *uuid != detail::uuidText(sequence.id())) {
        fail(ManagedModelError::uuidNotMatched);
    }
}

// The ordered drawings; drawingsNotFound when a member is something else.
std::vector<std::shared_ptr<ManagedDrawing>> drawingRecords(const ManagedDrawingSequence& record)
{
    std::vector<std::shared_ptr<ManagedDrawing>> drawings;
    for (const auto& member : record.toMany("drawings")) {
        auto drawing = std::dynamic_pointer_cast<ManagedDrawing>(member);
        if (drawing == nullptr) {
            fail(ManagedModelError::drawingsNotFound);
        }
        drawings.push_back(std::move(drawing));
    }
    return drawings;
}

} // namespace

std::shared_ptr<ManagedDrawingSequence> insertDrawingSequence(const model::DrawingSequence& sequence,
    const DrawingStoreDataProvider& storeDataProvider, objectstore::Context& context)
{
    if (const auto stored = PersistentStore::fetchComposableElement(detail::uuidText(sequence.id()), context)) {
        auto storedSequence = std::dynamic_pointer_cast<ManagedDrawingSequence>(stored);
        if (storedSequence == nullptr) {
            fail(ManagedModelError::composableElementTypeDoesNotMatch);
        }
        return storedSequence;
    }
    std::vector<std::shared_ptr<objectstore::ManagedObject>> drawings;
    for (const model::Drawing& drawing : sequence.drawings) {
        drawings.push_back(insertDrawing(drawing, storeDataProvider, context));
    }
    auto record = detail::insertRecord<ManagedDrawingSequence>(context, ManagedModelError::downcastFailed);
    record->setValue("uuid", detail::uuidText(sequence.id()));
    record->setToMany("drawings", drawings);
    record->setValue("propGuid", sequence.propGuid ? objectstore::Value(*sequence.propGuid) : objectstore::Value());
    // A 16-bit field: the store refuses a rate outside it (valueTypeMismatch) rather than cut it.
    record->setValue("framesPerSecond", sequence.framesPerSecond);
    coded::setBoxedValue(*record, "strideValue", sequence.stride);
    return record;
}

std::shared_ptr<ManagedDrawingSequence> insertEmptyDrawingSequence(objectstore::Context& context)
{
    const auto drawing = insertEmptyDrawing(context);
    context.save();
    auto record = detail::insertRecordOrRollBack<ManagedDrawingSequence>(context, ManagedModelError::downcastFailed);
    record->setToMany("drawings", { drawing });
    record->setValue("framesPerSecond", emptySequenceFramesPerSecond);
    detail::saveOrRollBack(context);
    return record;
}

void bindPersistentStoreIds(const ManagedDrawingSequence& record, const model::DrawingSequence& sequence)
{
    requireMatchingUuid(record, sequence);
    detail::bindObjectId(*sequence.persistentStoreId(), record.objectId());
    const auto drawings = drawingRecords(record);
    if (drawings.size() != sequence.drawings.size()) {
        fail(ManagedModelError::drawingCountsNotEqual);
    }
    for (std::size_t index = 0; index < drawings.size(); ++index) {
        bindPersistentStoreIds(*drawings[index], sequence.drawings[index]);
    }
}

void updateDrawingSequence(ManagedDrawingSequence& record, const model::DrawingSequence& sequence,
    const DrawingStoreDataProvider* storeDataProvider)
{
    objectstore::Context& context = detail::contextOf(record);
    requireMatchingUuid(record, sequence);
    if (record.integer("framesPerSecond") != sequence.framesPerSecond) {
        record.setValue("framesPerSecond", sequence.framesPerSecond);
    }
    const platform::geometry::Offset stride = storedStride(record);
    if (stride.horizontal != sequence.stride.horizontal || stride.vertical != sequence.stride.vertical) {
        coded::setBoxedValue(record, "strideValue", sequence.stride);
    }

    std::vector<std::shared_ptr<ManagedDrawing>> working = drawingRecords(record);
    std::set<QString> wanted;
    for (const model::Drawing& drawing : sequence.drawings) {
        wanted.insert(detail::uuidText(drawing.id));
    }
    std::set<QString> present;
    for (const auto& drawing : working) {
        if (const auto uuid = drawing->string("uuid")) {
            present.insert(*uuid);
        }
    }
    bool changed = false;
    for (const QString& uuid : wanted) {
        if (present.contains(uuid)) {
            continue;
        }
        auto stored = PersistentStore::fetchDrawing(uuid, context);
        if (stored == nullptr) {
            fail(ManagedModelError::drawingNotFound);
        }
        working.push_back(std::move(stored));
        changed = true;
    }
    for (const QString& uuid : present) {
        if (wanted.contains(uuid)) {
            continue;
        }
        const auto found = std::find_if(
            working.begin(), working.end(), [&uuid](const auto& drawing) { return drawing->string("uuid") == uuid; });
        working.erase(found);
        changed = true;
    }
    if (working.size() != sequence.drawings.size()) {
        fail(ManagedModelError::drawingCountsNotEqual);
    }

    std::vector<QString> drawingUuids;
    for (const model::Drawing& drawing : sequence.drawings) {
        drawingUuids.push_back(detail::uuidText(drawing.id));
    }
    const std::vector<std::shared_ptr<ManagedDrawing>> ordered
        = detail::recordsInValueOrder(working, drawingUuids, ManagedModelError::uuidNotMatched);
    if (changed || ordered != working) {
        record.setToMany(
            "drawings", std::vector<std::shared_ptr<objectstore::ManagedObject>>(ordered.begin(), ordered.end()));
    }
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        updateDrawing(*ordered[index], sequence.drawings[index], storeDataProvider);
    }
}

model::DrawingSequence readDrawingSequence(const ManagedDrawingSequence& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = record.id();
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    std::vector<model::Drawing> drawings;
    for (const auto& drawing : drawingRecords(record)) {
        drawings.push_back(readDrawing(*drawing, elementCache));
    }
    model::DrawingSequence sequence(*id, std::move(drawings), record.integer("framesPerSecond").value_or(0),
        record.string("propGuid"), storedStride(record));
    sequence.persistentStoreId()->setObjectIdentifier(record.objectId());
    return sequence;
}

} // namespace persistent_store
