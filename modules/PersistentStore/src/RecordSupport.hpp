#pragma once

#include <CoreDataModel/ManagedModelError.hpp>

#include <Model/PersistentStoreId.hpp>

#include <platform/objectstore/Context.hpp>
#include <platform/objectstore/ManagedObject.hpp>
#include <platform/objectstore/ObjectId.hpp>

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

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

// The record's context, or managedObjectContextNotFound.
[[nodiscard]] platform::objectstore::Context& contextOf(const platform::objectstore::ManagedObject& record);

} // namespace persistent_store::detail
