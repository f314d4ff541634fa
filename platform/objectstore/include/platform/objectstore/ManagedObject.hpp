#pragma once

#include <platform/objectstore/ObjectId.hpp>
#include <platform/objectstore/Value.hpp>

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::objectstore {

class Context;
struct Entity;

namespace detail {
class ContextCore;
struct ObjectState;
} // namespace detail

// One row of an entity, live in one context: the only object for that row there. Attribute and relationship
// access goes through the owning context, on the main thread; reading a fault loads its row. Entity classes
// of a model derive from it (see EntityDescription::objectClass) and add typed accessors.
//
// Relationships keep both sides in step at once: setting a to-one whose inverse is to-many moves the object
// out of its old owner's set and appends it to the new owner's set; one-to-one pairs take the object from
// its previous partner. Errors are ObjectStoreException: unknownProperty, valueTypeMismatch,
// objectNotInContext, objectDeleted, objectNotFound (the row went away) and fetchFailed.
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    // Handed by the context to the constructor; subclasses pass it on.
    class Init {
    public:
        Init(Init&&) noexcept;
        ~Init();

    private:
        friend class ManagedObject;
        friend class detail::ContextCore;
        explicit Init(std::unique_ptr<detail::ObjectState> state);
        std::unique_ptr<detail::ObjectState> state_;
    };

    explicit ManagedObject(Init init);
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    [[nodiscard]] const Entity& entity() const;
    [[nodiscard]] const std::string& entityName() const;
    [[nodiscard]] ObjectId objectId() const;
    // The context the object lives in; none once it was dropped by a rollback, deleted by a save,
    // or its store was closed.
    [[nodiscard]] Context* context() const;

    [[nodiscard]] bool isInserted() const;
    [[nodiscard]] bool isDeleted() const;
    [[nodiscard]] bool isUpdated() const;
    [[nodiscard]] bool hasChanges() const;
    [[nodiscard]] bool isFault() const;

    // Attributes other than transformable and transient ones; a null Value clears the attribute.
    [[nodiscard]] Value value(std::string_view key) const;
    void setValue(std::string_view key, const Value& value);

    [[nodiscard]] std::optional<QString> string(std::string_view key) const { return value(key).string(); }
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view key) const { return value(key).integer(); }
    [[nodiscard]] std::optional<double> real(std::string_view key) const { return value(key).real(); }
    [[nodiscard]] std::optional<bool> boolean(std::string_view key) const { return value(key).boolean(); }
    [[nodiscard]] std::optional<QByteArray> data(std::string_view key) const { return value(key).data(); }
    [[nodiscard]] std::optional<QDateTime> date(std::string_view key) const { return value(key).date(); }
    [[nodiscard]] std::optional<QUuid> uuid(std::string_view key) const { return value(key).uuid(); }

    // Transformable and transient attributes; an empty std::any is null.
    [[nodiscard]] std::any object(std::string_view key) const;
    void setObject(std::string_view key, std::any object);

    // To-one relationships; nullptr is no object.
    [[nodiscard]] std::shared_ptr<ManagedObject> toOne(std::string_view key) const;
    void setToOne(std::string_view key, const std::shared_ptr<ManagedObject>& target);

    // To-many relationships, ordered or not (unordered ones list their members in a stable order).
    [[nodiscard]] std::vector<std::shared_ptr<ManagedObject>> toMany(std::string_view key) const;
    // Replaces the members (and, for an ordered relationship, their order); members that leave lose their
    // inverse, newcomers leave their former owners. A repeated object counts once, at its first place.
    void setToMany(std::string_view key, const std::vector<std::shared_ptr<ManagedObject>>& members);
    // Adds at the end, or moves to `index` (clamped) of an ordered relationship; a member of another owner
    // moves over.
    void addToMany(std::string_view key, const std::shared_ptr<ManagedObject>& member);
    void insertIntoToMany(std::string_view key, const std::shared_ptr<ManagedObject>& member, std::size_t index);
    void removeFromToMany(std::string_view key, const std::shared_ptr<ManagedObject>& member);

protected:
    // Called once when the object is inserted, before insert() returns.
    virtual void awakeFromInsert() { }
    // Called after a save committed this object's insert, update or delete (isDeleted() tells which);
    // work with effects outside the store (removing files of a deleted record) belongs here, after the commit.
    virtual void didSave() noexcept { }

private:
    friend class detail::ContextCore;
    std::unique_ptr<detail::ObjectState> state_;
};

} // namespace platform::objectstore
