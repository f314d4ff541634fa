#include "ContextCore.hpp"

#include "Sqlite.hpp"
#include "StoreLayout.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"

#include <algorithm>

namespace platform::objectstore::detail {

RelationshipState& ContextCore::loaded(ManagedObject& object, const Relationship& relationship)
{
    ObjectState& s = state(object);
    RelationshipState& side = s.relationships[relationship.slot];
    if (side.loaded) {
        return side;
    }
    const Entity& destinationRoot = *relationship.destination->root;
    if (relationship.holdsForeignKey) {
        fireFault(object);
        const auto key = s.foreignKeys[relationship.slot];
        if (key) {
            side.target = registered(destinationRoot, *key);
            if (side.target == nullptr) {
                side.target = loadRow(destinationRoot, *key); // a key to a vanished row reads as no object
            }
        }
        side.loaded = true;
        return side;
    }
    // The other side keeps the key: read the rows that point here, in stored order.
    const Relationship& holder = *relationship.inverse;
    const TableLayout& table = *layout_.columns(destinationRoot).table;
    std::string sql = "SELECT " + table.selection + " FROM " + quoted(table.table) + " AS e WHERE e."
        + quoted(holder.foreignKeyColumn) + " = ? AND e.entity IN (";
    const auto& kinds = holder.owner->subtree;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        sql += i == 0 ? "?" : ", ?";
    }
    sql += ") ORDER BY ";
    sql += holder.orderColumn.empty() ? std::string() : "e." + quoted(holder.orderColumn) + ", ";
    sql += "e.pk";
    std::vector<std::shared_ptr<ManagedObject>> found;
    try {
        Statement& statement = database_.prepare(sql);
        statement.bindInteger(1, s.rowid);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            statement.bindText(static_cast<int>(i) + 2, kinds[i]->name);
        }
        while (statement.step()) {
            found.push_back(objectFromRow(destinationRoot, statement));
        }
        statement.reset();
    } catch (const SqliteException& error) {
        throw ObjectStoreException(ObjectStoreError::fetchFailed, QString::fromUtf8(error.what()));
    }
    if (relationship.isToMany()) {
        side.members = std::move(found);
    } else {
        side.target = found.empty() ? nullptr : found.front();
    }
    side.loaded = true;
    return side;
}

std::shared_ptr<ManagedObject> ContextCore::currentTarget(ManagedObject& object, const Relationship& relationship)
{
    return loaded(object, relationship).target;
}

void ContextCore::setSide(
    ManagedObject& object, const Relationship& relationship, const std::shared_ptr<ManagedObject>& target)
{
    RelationshipState& side = loaded(object, relationship);
    markUpdated(object);
    side.target = target;
}

void ContextCore::removeFromSide(ManagedObject& owner, const Relationship& relationship, const ManagedObject& member)
{
    RelationshipState& side = loaded(owner, relationship);
    const auto found
        = std::find_if(side.members.begin(), side.members.end(), [&](const auto& m) { return m.get() == &member; });
    if (found == side.members.end()) {
        return;
    }
    side.members.erase(found);
    side.orderChanged = side.orderChanged || relationship.kind == RelationshipKind::orderedToMany;
    markUpdated(owner);
}

void ContextCore::insertIntoSide(ManagedObject& owner, const Relationship& relationship,
    const std::shared_ptr<ManagedObject>& member, std::optional<std::size_t> index)
{
    RelationshipState& side = loaded(owner, relationship);
    const auto found = std::find(side.members.begin(), side.members.end(), member);
    const bool ordered = relationship.kind == RelationshipKind::orderedToMany;
    if (found != side.members.end()) {
        if (!ordered || !index) {
            return;
        }
        side.members.erase(found);
    }
    const std::size_t position = ordered && index ? std::min(*index, side.members.size()) : side.members.size();
    side.members.insert(side.members.begin() + static_cast<std::ptrdiff_t>(position), member);
    side.orderChanged = side.orderChanged || ordered;
    markUpdated(owner);
}

void ContextCore::link(
    ManagedObject& object, const Relationship& relationship, const std::shared_ptr<ManagedObject>& target)
{
    const auto old = currentTarget(object, relationship);
    if (old == target) {
        return;
    }
    const Relationship& inverse = *relationship.inverse;
    const auto self = object.shared_from_this();
    if (inverse.isToMany()) {
        if (old) {
            removeFromSide(*old, inverse, object);
        }
        if (target) {
            insertIntoSide(*target, inverse, self, std::nullopt);
        }
    } else {
        if (old) {
            setSide(*old, inverse, nullptr);
        }
        if (target) {
            // One-to-one: the target's previous partner loses it.
            const auto previous = currentTarget(*target, inverse);
            if (previous && previous != self) {
                setSide(*previous, relationship, nullptr);
            }
            setSide(*target, inverse, self);
        }
    }
    setSide(object, relationship, target);
}

void ContextCore::linkMember(ManagedObject& owner, const Relationship& relationship,
    const std::shared_ptr<ManagedObject>& member, std::optional<std::size_t> index)
{
    const Relationship& inverse = *relationship.inverse;
    const auto old = currentTarget(*member, inverse);
    if (old.get() == &owner) {
        if (index && relationship.kind == RelationshipKind::orderedToMany) {
            insertIntoSide(owner, relationship, member, index);
        }
        return;
    }
    if (old) {
        removeFromSide(*old, relationship, *member);
    }
    insertIntoSide(owner, relationship, member, index);
    setSide(*member, inverse, owner.shared_from_this());
}

void ContextCore::unlinkMember(ManagedObject& owner, const Relationship& relationship, ManagedObject& member)
{
    const Relationship& inverse = *relationship.inverse;
    if (currentTarget(member, inverse).get() != &owner) {
        return;
    }
    removeFromSide(owner, relationship, member);
    setSide(member, inverse, nullptr);
}

void ContextCore::checkTarget(const std::shared_ptr<ManagedObject>& target, const Relationship& relationship) const
{
    if (target == nullptr) {
        return;
    }
    checkOwned(*target);
    if (state(*target).deleted) {
        throw ObjectStoreException(ObjectStoreError::objectDeleted,
            QStringLiteral("%1 cannot take a deleted object").arg(QString::fromStdString(relationship.name)));
    }
    if (!state(*target).entity->isKindOf(*relationship.destination)) {
        throw ObjectStoreException(ObjectStoreError::valueTypeMismatch,
            QStringLiteral("%1 takes %2 objects, not %3")
                .arg(QString::fromStdString(relationship.name), QString::fromStdString(relationship.destination->name),
                    QString::fromStdString(state(*target).entity->name)));
    }
}

std::shared_ptr<ManagedObject> ContextCore::toOne(ManagedObject& object, std::string_view key)
{
    return currentTarget(object, relationshipNamed(object, key, false));
}

void ContextCore::setToOne(ManagedObject& object, std::string_view key, const std::shared_ptr<ManagedObject>& target)
{
    const Relationship& relationship = relationshipNamed(object, key, false);
    checkTarget(target, relationship);
    link(object, relationship, target);
}

std::vector<std::shared_ptr<ManagedObject>> ContextCore::toMany(ManagedObject& object, std::string_view key)
{
    return loaded(object, relationshipNamed(object, key, true)).members;
}

void ContextCore::setToMany(
    ManagedObject& owner, std::string_view key, const std::vector<std::shared_ptr<ManagedObject>>& list)
{
    const Relationship& relationship = relationshipNamed(owner, key, true);
    std::vector<std::shared_ptr<ManagedObject>> wanted;
    for (const auto& member : list) {
        checkTarget(member, relationship);
        if (member != nullptr && std::find(wanted.begin(), wanted.end(), member) == wanted.end()) {
            wanted.push_back(member);
        }
    }
    const auto current = loaded(owner, relationship).members;
    for (const auto& member : current) {
        if (std::find(wanted.begin(), wanted.end(), member) == wanted.end()) {
            unlinkMember(owner, relationship, *member);
        }
    }
    for (const auto& member : wanted) {
        linkMember(owner, relationship, member, std::nullopt);
    }
    RelationshipState& side = loaded(owner, relationship);
    if (side.members != wanted) {
        side.members = std::move(wanted);
        side.orderChanged = side.orderChanged || relationship.kind == RelationshipKind::orderedToMany;
        markUpdated(owner);
    }
}

void ContextCore::addToMany(ManagedObject& owner, std::string_view key, const std::shared_ptr<ManagedObject>& member,
    std::optional<std::size_t> index)
{
    const Relationship& relationship = relationshipNamed(owner, key, true);
    if (member == nullptr) {
        throw ObjectStoreException(
            ObjectStoreError::valueTypeMismatch, QStringLiteral("A to-many relationship cannot hold no object"));
    }
    checkTarget(member, relationship);
    linkMember(owner, relationship, member, index);
}

void ContextCore::removeFromToMany(
    ManagedObject& owner, std::string_view key, const std::shared_ptr<ManagedObject>& member)
{
    const Relationship& relationship = relationshipNamed(owner, key, true);
    if (member == nullptr) {
        return;
    }
    checkOwned(*member);
    unlinkMember(owner, relationship, *member);
}

} // namespace platform::objectstore::detail
