#pragma once

#include <platform/objectstore/ManagedObject.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::objectstore {

enum class AttributeType {
    string,
    integer16,
    integer32,
    integer64,
    float32,
    float64,
    boolean,
    binary,
    date,
    uuid,
    // An object kept in memory and stored as the bytes of a named value transformer.
    transformable,
    // An object kept in memory only: never saved, dropped when the object turns back into a fault.
    transient,
};

enum class RelationshipKind {
    toOne,
    toMany,
    orderedToMany,
};

// What deleting the source object does to the objects a relationship reaches.
//
// Every kind defaults to nullify: the deleted object only leaves its partners' relationships. Nullify never
// removes a record that something else may still use (an element shown by several layers), and records left
// without an owner are the business of the store's own clean-up. Cascade is chosen per relationship where the
// target is owned by the source alone (a project's composition, a layer's filter), so that deleting a project
// removes its records and nothing else.
enum class DeleteRule {
    nullify,
    cascade,
};

using ObjectFactory = std::function<std::shared_ptr<ManagedObject>(ManagedObject::Init)>;

// One entity as the model describes it; handed to Schema::build. Names are identifiers (letters, digits and
// underscores, not starting with a digit); they become table and column names.
class EntityDescription {
public:
    struct Attribute {
        std::string name;
        AttributeType type;
        std::string transformerName;
        bool indexed;
    };
    struct Relationship {
        std::string name;
        RelationshipKind kind;
        std::string destination;
        std::string inverse;
        DeleteRule deleteRule;
    };

    // `parent` names the entity this one inherits from; empty for a root entity.
    explicit EntityDescription(std::string name, std::string parent = {});

    EntityDescription& attribute(std::string name, AttributeType type);
    // An attribute with an index; string indexes ignore ASCII letter case, as the case-insensitive fetches do.
    EntityDescription& indexedAttribute(std::string name, AttributeType type);
    EntityDescription& transformable(std::string name, std::string transformerName);
    // Every relationship names its inverse on the destination; many-to-many pairs are not supported.
    EntityDescription& toOne(
        std::string name, std::string destination, std::string inverse, DeleteRule deleteRule = DeleteRule::nullify);
    EntityDescription& toMany(
        std::string name, std::string destination, std::string inverse, DeleteRule deleteRule = DeleteRule::nullify);
    EntityDescription& orderedToMany(
        std::string name, std::string destination, std::string inverse, DeleteRule deleteRule = DeleteRule::nullify);

    // Objects of this entity (and of sub-entities that name no class of their own) are made as T,
    // a ManagedObject subclass constructible from ManagedObject::Init.
    template <typename T> EntityDescription& objectClass()
    {
        factory_ = [](ManagedObject::Init init) -> std::shared_ptr<ManagedObject> {
            return std::make_shared<T>(std::move(init));
        };
        return *this;
    }

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& parent() const { return parent_; }
    [[nodiscard]] const std::vector<Attribute>& attributes() const { return attributes_; }
    [[nodiscard]] const std::vector<Relationship>& relationships() const { return relationships_; }
    [[nodiscard]] const ObjectFactory& factory() const { return factory_; }

private:
    EntityDescription& relationship(
        std::string name, RelationshipKind kind, std::string destination, std::string inverse, DeleteRule deleteRule);

    std::string name_;
    std::string parent_;
    std::vector<Attribute> attributes_;
    std::vector<Relationship> relationships_;
    ObjectFactory factory_;
};

struct Entity;

// An attribute resolved for one entity. `slot` is its position among the entity's attributes, inherited
// ones first, so an inherited attribute has the same slot in every sub-entity.
struct Attribute {
    std::string name;
    AttributeType type;
    std::string transformerName;
    bool indexed;
    std::size_t slot;
    std::string column; // empty for transient attributes
};

struct Relationship {
    std::string name;
    RelationshipKind kind;
    DeleteRule deleteRule;
    std::size_t slot;
    const Entity* owner; // the entity that declares it
    const Entity* destination;
    const Relationship* inverse;
    // The foreign key lives on the to-one side (for one-to-one pairs, on one chosen side), in that side's
    // root table; an ordered to-many keeps the member's position next to the key.
    bool holdsForeignKey;
    std::string foreignKeyColumn;
    std::string orderColumn; // empty unless one side is ordered

    [[nodiscard]] bool isToMany() const { return kind != RelationshipKind::toOne; }
};

struct Entity {
    std::string name;
    const Entity* parent;
    const Entity* root;
    // This entity and every entity that inherits from it, this one first.
    std::vector<const Entity*> subtree;
    std::vector<Attribute> attributes;
    std::vector<Relationship> relationships;
    ObjectFactory factory;
    std::string table;

    [[nodiscard]] bool isKindOf(const Entity& other) const;
    [[nodiscard]] const Attribute* attribute(std::string_view name) const;
    [[nodiscard]] const Relationship* relationship(std::string_view name) const;
};

// The validated model: entities with their inheritance, attributes, relationships and inverses.
class Schema {
public:
    // Validates and resolves the descriptions; throws ObjectStoreException(schemaInvalid) naming the fault.
    static std::shared_ptr<const Schema> build(std::vector<EntityDescription> descriptions);

    [[nodiscard]] const Entity* entity(std::string_view name) const;
    // Throws ObjectStoreException(unknownEntity).
    [[nodiscard]] const Entity& entityNamed(std::string_view name) const;
    [[nodiscard]] const std::vector<Entity>& entities() const { return entities_; }

    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

private:
    Schema() = default;

    std::vector<Entity> entities_;
};

// True for names usable as entity, attribute and relationship names.
[[nodiscard]] bool isValidIdentifier(std::string_view name);

} // namespace platform::objectstore
