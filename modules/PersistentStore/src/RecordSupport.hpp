#pragma once

#include <CoreDataModel/ManagedModelError.hpp>

#include <Model/PersistentStoreId.hpp>

#include <platform/objectstore/Context.hpp>
#include <platform/objectstore/ManagedObject.hpp>
#include <platform/objectstore/ObjectId.hpp>

#include <QRectF>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

// What the record conversions share: errors, uuid text, typed inserts and the binding of object IDs.
namespace persistent_store::detail {

[[noreturn]] inline void fail(core_data_model::ManagedModelError error)
{
    throw core_data_model::ManagedModelException(error);
}

// 36 upper-case characters, the form records keep.
[[nodiscard]] QString uuidText(const QUuid& uuid);
// UUID text of exactly 36 characters (either case); none for anything else.
[[nodiscard]] std::optional<QUuid> uuidFromText(const std::optional<QString>& text);

// A new object of the record class's entity, or `error` when the entity makes objects of another class.
template <typename Record>
std::shared_ptr<Record> insertRecord(platform::objectstore::Context& context, core_data_model::ManagedModelError error)
{
    auto record = std::dynamic_pointer_cast<Record>(context.insert(Record::entityName));
    if (record == nullptr) {
        fail(error);
    }
    return record;
}

// The same, rolling the context back before the error leaves.
template <typename Record>
std::shared_ptr<Record> insertRecordOrRollBack(
    platform::objectstore::Context& context, core_data_model::ManagedModelError error)
{
    auto record = std::dynamic_pointer_cast<Record>(context.insert(Record::entityName));
    if (record == nullptr) {
        context.rollback();
        fail(error);
    }
    return record;
}

// Saves; a failed save rolls the context back and is thrown on.
void saveOrRollBack(platform::objectstore::Context& context);

// An empty id receives the record's object ID; a filled one must hold exactly that object ID, else
// persistentStoreIdNotMatched.
void bindObjectId(model::PersistentStoreId& persistentStoreId, const platform::objectstore::ObjectId& objectId);

// Binds like bindObjectId; an empty id also needs a record that was saved (temporaryObjectId).
void bindSavedObjectId(model::PersistentStoreId& persistentStoreId, const platform::objectstore::ObjectId& objectId);

// The records of an ordered relationship in the order of the values' uuid texts: both sides are sorted by uuid
// text (stably; records without uuid last) and paired, and each pair must agree, else `mismatch`. The two
// lists have the same length.
template <typename Record>
std::vector<std::shared_ptr<Record>> recordsInValueOrder(const std::vector<std::shared_ptr<Record>>& records,
    const std::vector<QString>& valueUuids, core_data_model::ManagedModelError mismatch)
{
    std::vector<std::size_t> positions(valueUuids.size());
    std::iota(positions.begin(), positions.end(), std::size_t { 0 });
    std::stable_sort(positions.begin(), positions.end(),
        [&valueUuids](std::size_t a, std::size_t b) { return valueUuids[a] < valueUuids[b]; });
    std::vector<std::pair<std::optional<QString>, std::shared_ptr<Record>>> sorted;
    sorted.reserve(records.size());
    for (const auto& record : records) {
        sorted.emplace_back(record->string("uuid"), record);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first && (!b.first || *a.first < *b.first);
    });
    std::vector<std::shared_ptr<Record>> ordered(records.size());
    for (std::size_t index = 0; index < positions.size(); ++index) {
        if (sorted[index].first != valueUuids[positions[index]]) {
            fail(mismatch);
        }
        ordered[positions[index]] = sorted[index].second;
    }
    return ordered;
}

// Rectangles equal field by field; the null rectangle equals only itself.
[[nodiscard]] bool sameRect(const QRectF& a, const QRectF& b);

// The record's context, or managedObjectContextNotFound.
[[nodiscard]] platform::objectstore::Context& contextOf(const platform::objectstore::ManagedObject& record);

} // namespace persistent_store::detail
