#include "ContextCore.hpp"

#include "MainThread.hpp"
#include "Sqlite.hpp"
#include "StoreLayout.hpp"
#include "ValueCodec.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"

namespace platform::objectstore::detail {

namespace {

QString text(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

bool isObjectKind(AttributeType type)
{
    return type == AttributeType::transformable || type == AttributeType::transient;
}

} // namespace

ContextCore::ContextCore(Database& database, const StoreLayout& layout, std::shared_ptr<const Schema> schema,
    std::shared_ptr<const ValueTransformerRegistry> transformers, QString storeIdentifier)
    : database_(database)
    , layout_(layout)
    , schema_(std::move(schema))
    , transformers_(std::move(transformers))
    , storeIdentifier_(std::move(storeIdentifier))
{
}

ContextCore::~ContextCore()
{
    // Objects held elsewhere outlive the context: cut them loose and break reference cycles between them.
    for (auto& [key, object] : rows_) {
        forget(*object);
    }
    for (auto& [number, object] : temporaries_) {
        forget(*object);
    }
    for (auto& object : changed_) {
        forget(*object);
    }
}

void ContextCore::checkOwned(const ManagedObject& object) const
{
    if (object.state_->context != this) {
        throw ObjectStoreException(ObjectStoreError::objectNotInContext,
            QStringLiteral("The %1 object belongs to another context or to none")
                .arg(QString::fromStdString(object.state_->entity->name)));
    }
}

ObjectId ContextCore::objectId(const ManagedObject& object) const
{
    const ObjectState& s = state(object);
    const bool temporary = s.rowid == 0;
    return ObjectId(storeIdentifier_, s.entity->name, temporary ? s.temporaryNumber : s.rowid, temporary);
}

std::shared_ptr<ManagedObject> ContextCore::makeObject(const Entity& entity)
{
    auto fresh = std::make_unique<ObjectState>();
    fresh->context = this;
    fresh->entity = &entity;
    fresh->values.resize(entity.attributes.size());
    fresh->objects.resize(entity.attributes.size());
    fresh->foreignKeys.resize(entity.relationships.size());
    fresh->relationships.resize(entity.relationships.size());
    ManagedObject::Init init(std::move(fresh));
    if (entity.factory) {
        return entity.factory(std::move(init));
    }
    return std::make_shared<ManagedObject>(std::move(init));
}

std::shared_ptr<ManagedObject> ContextCore::registered(const Entity& root, std::int64_t rowid) const
{
    const auto found = rows_.find({ &root, rowid });
    return found != rows_.end() ? found->second : nullptr;
}

void ContextCore::fillFromRow(ObjectState& s, const Statement& row)
{
    const EntityColumns& columns = layout_.columns(*s.entity);
    for (const auto& attribute : s.entity->attributes) {
        const int column = columns.attributeColumn[attribute.slot];
        if (column < 0) {
            continue;
        }
        const int index = StoreLayout::firstColumn + column;
        if (attribute.type == AttributeType::transformable) {
            s.objects[attribute.slot].reset();
            if (!row.isNull(index)) {
                const ValueTransformer* transformer = transformers_->transformer(attribute.transformerName);
                try {
                    s.objects[attribute.slot] = transformer->decode(row.blob(index));
                } catch (...) {
                    // A value the transformer refuses reads as null rather than making the row unreadable.
                }
            }
        } else {
            s.values[attribute.slot] = readValue(row, index, attribute);
        }
    }
    for (const auto& relationship : s.entity->relationships) {
        const int column = columns.foreignKeyColumn[relationship.slot];
        if (column >= 0) {
            const int index = StoreLayout::firstColumn + column;
            s.foreignKeys[relationship.slot]
                = row.isNull(index) ? std::nullopt : std::optional<std::int64_t>(row.integer(index));
        }
    }
    s.fault = false;
}

std::shared_ptr<ManagedObject> ContextCore::objectFromRow(const Entity& root, const Statement& row)
{
    const std::int64_t rowid = row.integer(0);
    if (auto object = registered(root, rowid)) {
        if (object->state_->fault) {
            fillFromRow(*object->state_, row);
        }
        return object;
    }
    const Entity* entity = schema_->entity(row.utf8(1));
    if (entity == nullptr || entity->root != &root) {
        throw ObjectStoreException(ObjectStoreError::fetchFailed,
            QStringLiteral("Row %1 of %2 names an entity the schema does not have")
                .arg(rowid)
                .arg(QString::fromStdString(root.name)));
    }
    auto object = makeObject(*entity);
    object->state_->rowid = rowid;
    fillFromRow(*object->state_, row);
    rows_.emplace(RowKey { &root, rowid }, object);
    return object;
}

std::shared_ptr<ManagedObject> ContextCore::loadRow(const Entity& root, std::int64_t rowid)
{
    const TableLayout& table = *layout_.columns(root).table;
    try {
        Statement& statement
            = database_.prepare("SELECT " + table.selection + " FROM " + quoted(table.table) + " AS e WHERE e.pk = ?");
        statement.bindInteger(1, rowid);
        std::shared_ptr<ManagedObject> object;
        if (statement.step()) {
            object = objectFromRow(root, statement);
        }
        statement.reset();
        return object;
    } catch (const SqliteException& error) {
        throw ObjectStoreException(ObjectStoreError::fetchFailed, QString::fromUtf8(error.what()));
    }
}

void ContextCore::fireFault(ManagedObject& object)
{
    ObjectState& s = state(object);
    if (!s.fault) {
        return;
    }
    const std::int64_t rowid = s.rowid;
    if (!loadRow(*s.entity->root, rowid)) {
        throw ObjectStoreException(ObjectStoreError::objectNotFound,
            QStringLiteral("The row of %1 %2 no longer exists").arg(QString::fromStdString(s.entity->name)).arg(rowid));
    }
}

void ContextCore::listAsChanged(ManagedObject& object)
{
    ObjectState& s = state(object);
    if (!s.listedAsChanged) {
        s.listedAsChanged = true;
        changed_.push_back(object.shared_from_this());
    }
}

void ContextCore::markUpdated(ManagedObject& object)
{
    fireFault(object);
    ObjectState& s = state(object);
    if (!s.inserted) {
        s.updated = true;
    }
    listAsChanged(object);
}

void ContextCore::clearValues(ObjectState& s)
{
    std::fill(s.values.begin(), s.values.end(), Value());
    for (auto& object : s.objects) {
        object.reset();
    }
    std::fill(s.foreignKeys.begin(), s.foreignKeys.end(), std::nullopt);
    for (auto& relationship : s.relationships) {
        relationship = RelationshipState();
    }
    s.fault = true;
    s.inserted = s.deleted = s.updated = s.listedAsChanged = false;
}

void ContextCore::forget(ManagedObject& object)
{
    ObjectState& s = state(object);
    clearValues(s);
    s.fault = false; // a detached object keeps no row to load
    s.context = nullptr;
}

const Attribute& ContextCore::attributeNamed(const ManagedObject& object, std::string_view key) const
{
    if (const Attribute* attribute = state(object).entity->attribute(key)) {
        return *attribute;
    }
    throw ObjectStoreException(ObjectStoreError::unknownProperty,
        QStringLiteral("%1 has no attribute %2").arg(QString::fromStdString(state(object).entity->name), text(key)));
}

const Relationship& ContextCore::relationshipNamed(const ManagedObject& object, std::string_view key, bool toMany) const
{
    const Relationship* relationship = state(object).entity->relationship(key);
    if (relationship == nullptr || relationship->isToMany() != toMany) {
        throw ObjectStoreException(ObjectStoreError::unknownProperty,
            QStringLiteral("%1 has no %2 relationship %3")
                .arg(QString::fromStdString(state(object).entity->name),
                    toMany ? QStringLiteral("to-many") : QStringLiteral("to-one"), text(key)));
    }
    return *relationship;
}

std::shared_ptr<ManagedObject> ContextCore::insert(std::string_view entityName)
{
    assertMainThread();
    const Entity& entity = schema_->entityNamed(entityName);
    auto object = makeObject(entity);
    ObjectState& s = *object->state_;
    s.fault = false;
    s.inserted = true;
    s.temporaryNumber = nextTemporaryNumber_++;
    for (auto& relationship : s.relationships) {
        relationship.loaded = true; // nothing in the rows can point at an unsaved object
    }
    temporaries_.emplace(s.temporaryNumber, object);
    listAsChanged(*object);
    object->awakeFromInsert();
    return object;
}

void ContextCore::deleteObject(ManagedObject& object)
{
    assertMainThread();
    checkOwned(object);
    ObjectState& s = state(object);
    if (s.deleted) {
        return;
    }
    fireFault(object); // its values stay readable until the save
    s.deleted = true;
    listAsChanged(object);
    for (const auto& relationship : s.entity->relationships) {
        const Relationship& inverse = *relationship.inverse;
        std::vector<std::shared_ptr<ManagedObject>> partners;
        if (relationship.isToMany()) {
            partners = loaded(object, relationship).members;
        } else if (auto target = currentTarget(object, relationship)) {
            partners.push_back(std::move(target));
        }
        for (const auto& partner : partners) {
            if (state(*partner).deleted) {
                continue;
            }
            if (relationship.deleteRule == DeleteRule::cascade) {
                deleteObject(*partner);
            } else if (inverse.isToMany()) {
                removeFromSide(*partner, inverse, object);
            } else if (currentTarget(*partner, inverse).get() == &object) {
                setSide(*partner, inverse, nullptr);
            }
        }
    }
}

std::vector<std::shared_ptr<ManagedObject>> ContextCore::changedObjects(
    const std::function<bool(const ObjectState&)>& which) const
{
    std::vector<std::shared_ptr<ManagedObject>> result;
    for (const auto& object : changed_) {
        if (which(*object->state_)) {
            result.push_back(object);
        }
    }
    return result;
}

void ContextCore::rollback()
{
    assertMainThread();
    for (auto& [number, object] : temporaries_) {
        forget(*object);
    }
    temporaries_.clear();
    for (auto& [key, object] : rows_) {
        clearValues(*object->state_);
    }
    changed_.clear();
}

void ContextCore::refresh(ManagedObject& object)
{
    assertMainThread();
    checkOwned(object);
    ObjectState& s = state(object);
    if (s.hasChanges() || s.rowid == 0) {
        return;
    }
    clearValues(s);
}

std::shared_ptr<ManagedObject> ContextCore::object(const ObjectId& id)
{
    assertMainThread();
    const auto notFound = [&] {
        return ObjectStoreException(
            ObjectStoreError::objectNotFound, QStringLiteral("No object for %1").arg(id.uriRepresentation()));
    };
    const Entity* entity = schema_->entity(id.entityName());
    if (id.owningStoreIdentifier() != storeIdentifier_ || entity == nullptr) {
        throw notFound();
    }
    std::shared_ptr<ManagedObject> found;
    if (id.isTemporary()) {
        const auto temporary = temporaries_.find(id.number());
        found = temporary != temporaries_.end() ? temporary->second : nullptr;
    } else {
        found = registered(*entity->root, id.number());
        if (found == nullptr) {
            found = loadRow(*entity->root, id.number());
        } else if (found->state_->fault) {
            fireFault(*found);
        }
    }
    if (found == nullptr || !found->state_->entity->isKindOf(*entity)) {
        throw notFound();
    }
    return found;
}

ObjectId ContextCore::objectIdForUri(const QString& uri)
{
    const auto id = ObjectId::fromUri(uri);
    if (!id) {
        throw ObjectStoreException(
            ObjectStoreError::invalidObjectUri, QStringLiteral("Not an object URI: %1").arg(uri));
    }
    return objectId(*object(*id));
}

Value ContextCore::value(ManagedObject& object, std::string_view key)
{
    const Attribute& attribute = attributeNamed(object, key);
    if (isObjectKind(attribute.type)) {
        throw ObjectStoreException(ObjectStoreError::valueTypeMismatch,
            QStringLiteral("%1 holds an object; read it with object()").arg(text(key)));
    }
    fireFault(object);
    return state(object).values[attribute.slot];
}

void ContextCore::setValue(ManagedObject& object, std::string_view key, const Value& value)
{
    const Attribute& attribute = attributeNamed(object, key);
    Value normalized = normalizedValue(attribute, value);
    markUpdated(object);
    state(object).values[attribute.slot] = std::move(normalized);
}

std::any ContextCore::objectValue(ManagedObject& object, std::string_view key)
{
    const Attribute& attribute = attributeNamed(object, key);
    if (!isObjectKind(attribute.type)) {
        throw ObjectStoreException(ObjectStoreError::valueTypeMismatch,
            QStringLiteral("%1 holds a value; read it with value()").arg(text(key)));
    }
    fireFault(object);
    return state(object).objects[attribute.slot];
}

void ContextCore::setObjectValue(ManagedObject& object, std::string_view key, std::any value)
{
    const Attribute& attribute = attributeNamed(object, key);
    if (!isObjectKind(attribute.type)) {
        throw ObjectStoreException(ObjectStoreError::valueTypeMismatch,
            QStringLiteral("%1 holds a value; set it with setValue()").arg(text(key)));
    }
    // A transient value is never saved, so setting it is no change to save.
    if (attribute.type == AttributeType::transient) {
        fireFault(object);
    } else {
        markUpdated(object);
    }
    state(object).objects[attribute.slot] = std::move(value);
}

} // namespace platform::objectstore::detail
