#pragma once

#include "ObjectState.hpp"
#include "platform/objectstore/FetchRequest.hpp"
#include "platform/objectstore/ManagedObject.hpp"
#include "platform/objectstore/Schema.hpp"
#include "platform/objectstore/ValueTransformer.hpp"

#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::objectstore {
class Context;
}

namespace platform::objectstore::detail {

class Database;
class Statement;
class StoreLayout;

// The engine behind Context and ManagedObject: identity map, change tracking, relationship bookkeeping,
// fetches and saves of one store.
class ContextCore {
public:
    ContextCore(Database& database, const StoreLayout& layout, std::shared_ptr<const Schema> schema,
        std::shared_ptr<const ValueTransformerRegistry> transformers, QString storeIdentifier);
    ~ContextCore();
    ContextCore(const ContextCore&) = delete;
    ContextCore& operator=(const ContextCore&) = delete;

    void setFacade(Context* facade) { facade_ = facade; }
    [[nodiscard]] Context* facade() const { return facade_; }
    [[nodiscard]] const QString& storeIdentifier() const { return storeIdentifier_; }

    // Context operations.
    std::shared_ptr<ManagedObject> insert(std::string_view entityName);
    void deleteObject(ManagedObject& object);
    [[nodiscard]] bool hasChanges() const { return !changed_.empty(); }
    [[nodiscard]] std::vector<std::shared_ptr<ManagedObject>> changedObjects(
        const std::function<bool(const ObjectState&)>& which) const;
    void save();
    void rollback();
    void refresh(ManagedObject& object);
    std::shared_ptr<ManagedObject> object(const ObjectId& id);
    ObjectId objectIdForUri(const QString& uri);
    std::vector<std::shared_ptr<ManagedObject>> fetch(const FetchRequest& request);

    // Object operations.
    static ObjectState& state(const ManagedObject& object) { return *object.state_; }
    // The core of an object that must belong to this context; throws objectNotInContext.
    void checkOwned(const ManagedObject& object) const;
    [[nodiscard]] ObjectId objectId(const ManagedObject& object) const;
    Value value(ManagedObject& object, std::string_view key);
    void setValue(ManagedObject& object, std::string_view key, const Value& value);
    std::any objectValue(ManagedObject& object, std::string_view key);
    void setObjectValue(ManagedObject& object, std::string_view key, std::any value);
    std::shared_ptr<ManagedObject> toOne(ManagedObject& object, std::string_view key);
    void setToOne(ManagedObject& object, std::string_view key, const std::shared_ptr<ManagedObject>& target);
    std::vector<std::shared_ptr<ManagedObject>> toMany(ManagedObject& object, std::string_view key);
    void setToMany(ManagedObject& owner, std::string_view key, const std::vector<std::shared_ptr<ManagedObject>>& list);
    void addToMany(ManagedObject& owner, std::string_view key, const std::shared_ptr<ManagedObject>& member,
        std::optional<std::size_t> index);
    void removeFromToMany(ManagedObject& owner, std::string_view key, const std::shared_ptr<ManagedObject>& member);

private:
    struct RowKey {
        const Entity* root;
        std::int64_t rowid;
        friend bool operator==(const RowKey&, const RowKey&) = default;
    };
    struct RowKeyHash {
        std::size_t operator()(const RowKey& key) const
        {
            return std::hash<const void*>()(key.root) ^ std::hash<std::int64_t>()(key.rowid * 0x9e3779b97f4a7c15LL);
        }
    };

    // Objects and rows.
    std::shared_ptr<ManagedObject> makeObject(const Entity& entity);
    std::shared_ptr<ManagedObject> registered(const Entity& root, std::int64_t rowid) const;
    // The registered object of the current row of a statement selecting TableLayout::selection, made and
    // registered when new; a fault is filled from the row, a loaded object is left as it is.
    std::shared_ptr<ManagedObject> objectFromRow(const Entity& root, const Statement& row);
    void fillFromRow(ObjectState& state, const Statement& row);
    std::shared_ptr<ManagedObject> loadRow(const Entity& root, std::int64_t rowid);
    void fireFault(ManagedObject& object);
    void markUpdated(ManagedObject& object);
    void listAsChanged(ManagedObject& object);
    void forget(ManagedObject& object);
    static void clearValues(ObjectState& state);
    const Attribute& attributeNamed(const ManagedObject& object, std::string_view key) const;
    const Relationship& relationshipNamed(const ManagedObject& object, std::string_view key, bool toMany) const;

    // Relationships: loading, and the single-side edits every inverse-keeping change is made of.
    RelationshipState& loaded(ManagedObject& object, const Relationship& relationship);
    std::shared_ptr<ManagedObject> currentTarget(ManagedObject& object, const Relationship& relationship);
    void setSide(ManagedObject& object, const Relationship& relationship, const std::shared_ptr<ManagedObject>& target);
    void removeFromSide(ManagedObject& owner, const Relationship& relationship, const ManagedObject& member);
    void insertIntoSide(ManagedObject& owner, const Relationship& relationship,
        const std::shared_ptr<ManagedObject>& member, std::optional<std::size_t> index);
    void link(ManagedObject& object, const Relationship& relationship, const std::shared_ptr<ManagedObject>& target);
    void linkMember(ManagedObject& owner, const Relationship& relationship,
        const std::shared_ptr<ManagedObject>& member, std::optional<std::size_t> index);
    void unlinkMember(ManagedObject& owner, const Relationship& relationship, ManagedObject& member);
    void checkTarget(const std::shared_ptr<ManagedObject>& target, const Relationship& relationship) const;

    // Fetching.
    struct CompiledQuery;
    void compilePredicate(
        const Entity& entity, const Predicate& predicate, std::string& sql, std::vector<Value>& bindings) const;
    bool matches(ManagedObject& object, const Predicate& predicate);
    std::vector<Value> sortKeys(ManagedObject& object, const std::vector<const Attribute*>& keys);

    // Saving.
    std::vector<std::optional<QByteArray>> encodedObjects(const ManagedObject& object) const;
    void writeRow(ManagedObject& object, bool insert, const std::vector<std::optional<QByteArray>>& encoded,
        const std::unordered_map<const ManagedObject*, std::int64_t>& newRowids, bool& deferred);
    std::optional<std::int64_t> rowidForReference(
        const ManagedObject& target, const std::unordered_map<const ManagedObject*, std::int64_t>& newRowids) const;

    Database& database_;
    const StoreLayout& layout_;
    std::shared_ptr<const Schema> schema_;
    std::shared_ptr<const ValueTransformerRegistry> transformers_;
    QString storeIdentifier_;
    Context* facade_ = nullptr;

    std::unordered_map<RowKey, std::shared_ptr<ManagedObject>, RowKeyHash> rows_;
    std::unordered_map<std::int64_t, std::shared_ptr<ManagedObject>> temporaries_;
    // Objects with unsaved changes, in the order they first changed (the order of the save's writes).
    std::vector<std::shared_ptr<ManagedObject>> changed_;
    std::int64_t nextTemporaryNumber_ = 1;
};

} // namespace platform::objectstore::detail
