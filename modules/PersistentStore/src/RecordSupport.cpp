#include "RecordSupport.hpp"

#include <CoreDataModel/CodedAttributes.hpp>

#include <QRegularExpression>

namespace persistent_store::detail {

using core_data_model::ManagedModelError;

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const std::optional<QString>& text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!text || !form.match(*text).hasMatch()) {
        return std::nullopt;
    }
    return QUuid::fromString(*text);
}

void bindObjectId(model::PersistentStoreId& persistentStoreId, const platform::objectstore::ObjectId& objectId)
{
    if (persistentStoreId.isEmpty()) {
        persistentStoreId.setObjectIdentifier(objectId);
        return;
    }
    const auto* bound = persistentStoreId.objectIdentifier<platform::objectstore::ObjectId>();
    if (bound == nullptr || *bound != objectId) {
        fail(ManagedModelError::persistentStoreIdNotMatched);
    }
}

void bindSavedObjectId(model::PersistentStoreId& persistentStoreId, const platform::objectstore::ObjectId& objectId)
{
    if (persistentStoreId.isEmpty() && objectId.isTemporary()) {
        fail(ManagedModelError::temporaryObjectId);
    }
    bindObjectId(persistentStoreId, objectId);
}

void saveOrRollBack(platform::objectstore::Context& context)
{
    try {
        context.save();
    } catch (...) {
        context.rollback();
        throw;
    }
}

bool sameRect(const QRectF& a, const QRectF& b)
{
    if (core_data_model::coded::isNullRect(a) || core_data_model::coded::isNullRect(b)) {
        return core_data_model::coded::isNullRect(a) && core_data_model::coded::isNullRect(b);
    }
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

platform::objectstore::Context& contextOf(const platform::objectstore::ManagedObject& record)
{
    platform::objectstore::Context* context = record.context();
    if (context == nullptr) {
        fail(ManagedModelError::managedObjectContextNotFound);
    }
    return *context;
}

} // namespace persistent_store::detail
