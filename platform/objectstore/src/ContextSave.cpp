#include "ContextCore.hpp"

#include "MainThread.hpp"
#include "Sqlite.hpp"
#include "StoreLayout.hpp"
#include "ValueCodec.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"

namespace platform::objectstore::detail {

namespace {

using NewRowids = std::unordered_map<const ManagedObject*, std::int64_t>;

std::string insertSql(const TableLayout& table)
{
    std::string sql = "INSERT INTO " + quoted(table.table) + " (entity";
    std::string values = "?";
    for (const auto& column : table.columns) {
        sql += ", " + quoted(column);
        values += ", ?";
    }
    return sql + ") VALUES (" + values + ")";
}

std::string updateSql(const TableLayout& table)
{
    std::string sql = "UPDATE " + quoted(table.table) + " SET entity = ?";
    for (const auto& column : table.columns) {
        sql += ", " + quoted(column) + " = ?";
    }
    return sql + " WHERE pk = ?";
}

} // namespace

std::vector<std::optional<QByteArray>> ContextCore::encodedObjects(const ManagedObject& object) const
{
    const ObjectState& s = state(object);
    std::vector<std::optional<QByteArray>> encoded(s.entity->attributes.size());
    for (const auto& attribute : s.entity->attributes) {
        if (attribute.type != AttributeType::transformable || !s.objects[attribute.slot].has_value()) {
            continue;
        }
        const ValueTransformer* transformer = transformers_->transformer(attribute.transformerName);
        try {
            encoded[attribute.slot] = transformer->encode(s.objects[attribute.slot]);
        } catch (const std::exception& error) {
            throw ObjectStoreException(ObjectStoreError::transformFailed,
                QStringLiteral("%1 could not encode %2.%3: %4")
                    .arg(QString::fromStdString(attribute.transformerName), QString::fromStdString(s.entity->name),
                        QString::fromStdString(attribute.name), QString::fromUtf8(error.what())));
        } catch (...) {
            throw ObjectStoreException(ObjectStoreError::transformFailed,
                QStringLiteral("%1 could not encode %2.%3")
                    .arg(QString::fromStdString(attribute.transformerName), QString::fromStdString(s.entity->name),
                        QString::fromStdString(attribute.name)));
        }
    }
    return encoded;
}

std::optional<std::int64_t> ContextCore::rowidForReference(
    const ManagedObject& target, const NewRowids& newRowids) const
{
    const ObjectState& t = state(target);
    if (t.rowid != 0) {
        return t.rowid;
    }
    const auto found = newRowids.find(&target);
    if (found != newRowids.end()) {
        return found->second;
    }
    return std::nullopt;
}

// Binds and runs the INSERT or UPDATE of one object's row. A key to an object whose row is not written yet
// is left null and `deferred` set, so the row is written again once every new row has its number.
void ContextCore::writeRow(ManagedObject& object, bool insert, const std::vector<std::optional<QByteArray>>& encoded,
    const NewRowids& newRowids, bool& deferred)
{
    const ObjectState& s = state(object);
    const EntityColumns& columns = layout_.columns(*s.entity);
    const TableLayout& table = *columns.table;
    std::vector<Value> row(table.columns.size());
    for (const auto& attribute : s.entity->attributes) {
        const int column = columns.attributeColumn[attribute.slot];
        if (column < 0) {
            continue;
        }
        if (attribute.type == AttributeType::transformable) {
            row[column] = encoded[attribute.slot] ? Value(*encoded[attribute.slot]) : Value();
        } else {
            row[column] = s.values[attribute.slot];
        }
    }
    deferred = false;
    for (const auto& relationship : s.entity->relationships) {
        const int column = columns.foreignKeyColumn[relationship.slot];
        if (column < 0) {
            continue;
        }
        const RelationshipState& side = s.relationships[relationship.slot];
        if (!side.loaded) {
            const auto key = s.foreignKeys[relationship.slot];
            row[column] = key ? Value(*key) : Value();
        } else if (side.target != nullptr) {
            const auto key = rowidForReference(*side.target, newRowids);
            deferred = deferred || !key;
            row[column] = key ? Value(*key) : Value();
        }
        // Positions of ordered members are written from their owner; a member without owner has none.
        const int order = columns.orderColumn[relationship.slot];
        if (order >= 0 && side.loaded && side.target == nullptr) {
            row[order] = Value();
        }
    }
    Statement& statement = database_.prepare(insert ? insertSql(table) : updateSql(table));
    statement.bindText(1, s.entity->name);
    for (std::size_t i = 0; i < row.size(); ++i) {
        bindValue(statement, static_cast<int>(i) + 2, row[i]);
    }
    if (!insert) {
        const auto rowid = rowidForReference(object, newRowids);
        statement.bindInteger(static_cast<int>(row.size()) + 2, *rowid);
    }
    statement.run();
}

void ContextCore::save()
{
    assertMainThread();
    if (changed_.empty()) {
        return;
    }
    std::vector<ManagedObject*> inserts;
    std::vector<ManagedObject*> updates;
    std::vector<ManagedObject*> deletes;
    std::vector<ManagedObject*> dropped; // inserted and deleted again: nothing to write
    for (const auto& object : changed_) {
        const ObjectState& s = *object->state_;
        if (s.inserted) {
            (s.deleted ? dropped : inserts).push_back(object.get());
        } else if (s.deleted) {
            deletes.push_back(object.get());
        } else {
            updates.push_back(object.get());
        }
    }
    // Encode first: a transformer failure ends the save before anything is written.
    std::unordered_map<const ManagedObject*, std::vector<std::optional<QByteArray>>> encoded;
    for (auto* list : { &inserts, &updates }) {
        for (ManagedObject* object : *list) {
            encoded.emplace(object, encodedObjects(*object));
        }
    }

    NewRowids newRowids;
    try {
        Transaction transaction(database_);
        std::vector<ManagedObject*> rewrite;
        bool deferred = false;
        for (ManagedObject* object : inserts) {
            writeRow(*object, true, encoded.at(object), newRowids, deferred);
            newRowids.emplace(object, database_.lastInsertRowid());
            if (deferred) {
                rewrite.push_back(object);
            }
        }
        for (ManagedObject* object : rewrite) {
            writeRow(*object, false, encoded.at(object), newRowids, deferred);
        }
        for (ManagedObject* object : updates) {
            writeRow(*object, false, encoded.at(object), newRowids, deferred);
        }
        // Positions of every ordered member list that changed.
        for (auto* list : { &inserts, &updates }) {
            for (ManagedObject* owner : *list) {
                const ObjectState& s = state(*owner);
                for (const auto& relationship : s.entity->relationships) {
                    if (relationship.kind != RelationshipKind::orderedToMany
                        || !s.relationships[relationship.slot].orderChanged) {
                        continue;
                    }
                    const Relationship& holder = *relationship.inverse;
                    const TableLayout& table = *layout_.columns(*relationship.destination->root).table;
                    Statement& statement = database_.prepare(
                        "UPDATE " + quoted(table.table) + " SET " + quoted(holder.orderColumn) + " = ? WHERE pk = ?");
                    const auto& members = s.relationships[relationship.slot].members;
                    for (std::size_t position = 0; position < members.size(); ++position) {
                        const auto member = rowidForReference(*members[position], newRowids);
                        if (!member) {
                            throw SqliteException(SqliteError::unsavedReference,
                                "an ordered relationship holds an object that is not being saved");
                        }
                        statement.bindInteger(1, static_cast<std::int64_t>(position));
                        statement.bindInteger(2, *member);
                        statement.run();
                    }
                }
            }
        }
        for (ManagedObject* object : deletes) {
            const ObjectState& s = state(*object);
            Statement& statement = database_.prepare("DELETE FROM " + quoted(s.entity->table) + " WHERE pk = ?");
            statement.bindInteger(1, s.rowid);
            statement.run();
        }
        transaction.commit();
    } catch (const SqliteException& error) {
        throw ObjectStoreException(ObjectStoreError::saveFailed, QString::fromUtf8(error.what()));
    }

    // Committed: make the IDs permanent and the state the saved one.
    auto saved = std::move(changed_);
    changed_.clear();
    for (ManagedObject* object : inserts) {
        ObjectState& s = state(*object);
        temporaries_.erase(s.temporaryNumber);
        s.rowid = newRowids.at(object);
        rows_.emplace(RowKey { s.entity->root, s.rowid }, object->shared_from_this());
    }
    for (const auto& object : saved) {
        ObjectState& s = *object->state_;
        s.inserted = s.updated = s.listedAsChanged = false;
        for (auto& side : s.relationships) {
            side.orderChanged = false;
        }
    }
    for (ManagedObject* object : deletes) {
        rows_.erase(RowKey { state(*object).entity->root, state(*object).rowid });
    }
    for (ManagedObject* object : dropped) {
        temporaries_.erase(state(*object).temporaryNumber);
    }
    for (const auto& object : saved) {
        if (!object->state_->deleted || object->state_->rowid != 0) {
            object->didSave();
        }
    }
    for (const auto& object : saved) {
        if (object->state_->deleted) {
            forget(*object);
        }
    }
}

} // namespace platform::objectstore::detail
