#include "ContextCore.hpp"

#include "MainThread.hpp"
#include "Sqlite.hpp"
#include "StoreLayout.hpp"
#include "ValueCodec.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"

#include <algorithm>

namespace platform::objectstore::detail {

namespace {

[[noreturn]] void invalid(const QString& message)
{
    throw ObjectStoreException(ObjectStoreError::invalidFetchRequest, message);
}

QString text(const std::string& name)
{
    return QString::fromStdString(name);
}

const Attribute* storedAttribute(const Entity& entity, const std::string& key)
{
    const Attribute* attribute = entity.attribute(key);
    if (attribute == nullptr || attribute->type == AttributeType::transient
        || attribute->type == AttributeType::transformable) {
        return nullptr;
    }
    return attribute;
}

// NOT EXISTS over the rows whose key points at the fetched row: a to-many without members, or the unkeyed
// side of a one-to-one without a partner.
void appendNoPartner(
    const Relationship& relationship, const StoreLayout& layout, std::string& sql, std::vector<Value>& bindings)
{
    const Relationship& holder = *relationship.inverse;
    const TableLayout& table = *layout.columns(*relationship.destination->root).table;
    sql += "NOT EXISTS (SELECT 1 FROM " + quoted(table.table) + " AS s WHERE s." + quoted(holder.foreignKeyColumn)
        + " = e.pk AND s.entity IN (";
    const auto& kinds = holder.owner->subtree;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        sql += i == 0 ? "?" : ", ?";
        bindings.emplace_back(text(kinds[i]->name));
    }
    sql += "))";
}

} // namespace

void ContextCore::compilePredicate(
    const Entity& entity, const Predicate& predicate, std::string& sql, std::vector<Value>& bindings) const
{
    const auto unknownKey = [&] {
        invalid(QStringLiteral("%1 cannot filter %2 by %3")
                    .arg(QStringLiteral("This predicate"), text(entity.name), text(predicate.key())));
    };
    switch (predicate.form()) {
    case Predicate::Form::equals: {
        const Attribute* attribute = storedAttribute(entity, predicate.key());
        if (attribute == nullptr) {
            unknownKey();
        }
        const Value value = normalizedValue(*attribute, predicate.value());
        if (value.isNull()) {
            sql += "e." + quoted(attribute->column) + " IS NULL";
        } else {
            sql += "e." + quoted(attribute->column) + " = ?";
            bindings.push_back(value);
        }
        return;
    }
    case Predicate::Form::equalsIgnoringCase: {
        const Attribute* attribute = storedAttribute(entity, predicate.key());
        if (attribute == nullptr || attribute->type != AttributeType::string) {
            unknownKey();
        }
        sql += "e." + quoted(attribute->column) + " = ? COLLATE NOCASE";
        bindings.push_back(predicate.value());
        return;
    }
    case Predicate::Form::isNil: {
        if (const Attribute* attribute = entity.attribute(predicate.key());
            attribute != nullptr && attribute->type != AttributeType::transient) {
            sql += "e." + quoted(attribute->column) + " IS NULL";
            return;
        }
        const Relationship* relationship = entity.relationship(predicate.key());
        if (relationship == nullptr || relationship->isToMany()) {
            unknownKey();
        }
        if (relationship->holdsForeignKey) {
            sql += "e." + quoted(relationship->foreignKeyColumn) + " IS NULL";
        } else {
            appendNoPartner(*relationship, layout_, sql, bindings);
        }
        return;
    }
    case Predicate::Form::isEmpty: {
        const Relationship* relationship = entity.relationship(predicate.key());
        if (relationship == nullptr || !relationship->isToMany()) {
            unknownKey();
        }
        appendNoPartner(*relationship, layout_, sql, bindings);
        return;
    }
    case Predicate::Form::allOf:
        sql += "(1";
        for (const auto& operand : predicate.operands()) {
            sql += " AND ";
            compilePredicate(entity, operand, sql, bindings);
        }
        sql += ")";
        return;
    }
}

bool ContextCore::matches(ManagedObject& object, const Predicate& predicate)
{
    ObjectState& s = state(object);
    const Entity& entity = *s.entity;
    fireFault(object);
    switch (predicate.form()) {
    case Predicate::Form::equals: {
        const Attribute& attribute = *entity.attribute(predicate.key());
        return s.values[attribute.slot] == normalizedValue(attribute, predicate.value());
    }
    case Predicate::Form::equalsIgnoringCase: {
        const auto stored = s.values[entity.attribute(predicate.key())->slot].string();
        return stored && equalsIgnoringAsciiCase(*stored, *predicate.value().string());
    }
    case Predicate::Form::isNil:
        if (const Attribute* attribute = entity.attribute(predicate.key())) {
            return attribute->type == AttributeType::transformable ? !s.objects[attribute->slot].has_value()
                                                                   : s.values[attribute->slot].isNull();
        }
        return currentTarget(object, *entity.relationship(predicate.key())) == nullptr;
    case Predicate::Form::isEmpty:
        return loaded(object, *entity.relationship(predicate.key())).members.empty();
    case Predicate::Form::allOf:
        return std::all_of(predicate.operands().begin(), predicate.operands().end(),
            [&](const Predicate& operand) { return matches(object, operand); });
    }
    return false;
}

std::vector<std::shared_ptr<ManagedObject>> ContextCore::fetch(const FetchRequest& request)
{
    assertMainThread();
    const Entity& entity = schema_->entityNamed(request.entityName);
    const Entity& root = *entity.root;
    const TableLayout& table = *layout_.columns(root).table;
    std::vector<const Entity*> kinds = request.includesSubentities ? entity.subtree : std::vector { &entity };

    std::vector<const Attribute*> sortAttributes;
    for (const auto& descriptor : request.sortDescriptors) {
        const Attribute* attribute = storedAttribute(entity, descriptor.key);
        if (attribute == nullptr) {
            invalid(QStringLiteral("%1 cannot be sorted by %2").arg(text(entity.name), text(descriptor.key)));
        }
        sortAttributes.push_back(attribute);
    }

    std::vector<Value> bindings;
    std::string sql = "SELECT " + table.selection + " FROM " + quoted(table.table) + " AS e WHERE e.entity IN (";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        sql += i == 0 ? "?" : ", ?";
        bindings.emplace_back(text(kinds[i]->name));
    }
    sql += ")";
    if (request.predicate) {
        sql += " AND ";
        compilePredicate(entity, *request.predicate, sql, bindings);
    }
    sql += " ORDER BY ";
    for (std::size_t i = 0; i < sortAttributes.size(); ++i) {
        sql += "e." + quoted(sortAttributes[i]->column) + (request.sortDescriptors[i].ascending ? " ASC, " : " DESC, ");
    }
    sql += "e.pk";

    const auto isKind
        = [&](const ObjectState& s) { return std::find(kinds.begin(), kinds.end(), s.entity) != kinds.end(); };
    // Saved rows of changed objects may be left out below, so read as many more rows as there are.
    if (request.fetchLimit) {
        const auto pending = std::count_if(
            changed_.begin(), changed_.end(), [&](const auto& object) { return isKind(*object->state_); });
        sql += " LIMIT ?";
        bindings.emplace_back(static_cast<std::int64_t>(*request.fetchLimit) + pending);
    }

    std::vector<std::shared_ptr<ManagedObject>> result;
    try {
        Statement& statement = database_.prepare(sql);
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            bindValue(statement, static_cast<int>(i) + 1, bindings[i]);
        }
        while (statement.step()) {
            auto object = registered(root, statement.integer(0));
            if (object != nullptr && object->state_->hasChanges()) {
                continue; // judged by its unsaved state below
            }
            result.push_back(objectFromRow(root, statement));
        }
        statement.reset();
    } catch (const SqliteException& error) {
        throw ObjectStoreException(ObjectStoreError::fetchFailed, QString::fromUtf8(error.what()));
    }

    const auto changed = changed_; // matching may load relationships, never change the list
    for (const auto& object : changed) {
        const ObjectState& s = *object->state_;
        if (!s.deleted && isKind(s) && (!request.predicate || matches(*object, *request.predicate))) {
            result.push_back(object);
        }
    }

    // Saved before unsaved, by row, then by insertion: the order ties keep.
    const auto identityLess = [](const ManagedObject& a, const ManagedObject& b) {
        const ObjectState& x = state(a);
        const ObjectState& y = state(b);
        if ((x.rowid == 0) != (y.rowid == 0)) {
            return x.rowid != 0;
        }
        return x.rowid != 0 ? x.rowid < y.rowid : x.temporaryNumber < y.temporaryNumber;
    };
    if (sortAttributes.empty()) {
        std::stable_sort(
            result.begin(), result.end(), [&](const auto& a, const auto& b) { return identityLess(*a, *b); });
    } else {
        std::vector<std::pair<std::vector<Value>, std::shared_ptr<ManagedObject>>> keyed;
        keyed.reserve(result.size());
        for (auto& object : result) {
            keyed.emplace_back(sortKeys(*object, sortAttributes), std::move(object));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            for (std::size_t i = 0; i < sortAttributes.size(); ++i) {
                const int order = compareValues(a.first[i], b.first[i]);
                if (order != 0) {
                    return request.sortDescriptors[i].ascending ? order < 0 : order > 0;
                }
            }
            return identityLess(*a.second, *b.second);
        });
        result.clear();
        for (auto& [keys, object] : keyed) {
            result.push_back(std::move(object));
        }
    }
    if (request.fetchLimit && result.size() > *request.fetchLimit) {
        result.resize(*request.fetchLimit);
    }
    return result;
}

std::vector<Value> ContextCore::sortKeys(ManagedObject& object, const std::vector<const Attribute*>& keys)
{
    fireFault(object);
    std::vector<Value> values;
    values.reserve(keys.size());
    for (const Attribute* attribute : keys) {
        values.push_back(state(object).values[attribute->slot]);
    }
    return values;
}

} // namespace platform::objectstore::detail
