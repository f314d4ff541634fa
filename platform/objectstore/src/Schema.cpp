#include "platform/objectstore/Schema.hpp"

#include "platform/objectstore/ObjectStoreError.hpp"

#include <algorithm>
#include <set>

namespace platform::objectstore {

namespace {

[[noreturn]] void refuse(const std::string& message)
{
    throw ObjectStoreException(ObjectStoreError::schemaInvalid, QString::fromStdString(message));
}

} // namespace

bool isValidIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > 100) {
        return false;
    }
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!isLetter(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

EntityDescription::EntityDescription(std::string name, std::string parent)
    : name_(std::move(name))
    , parent_(std::move(parent))
{
}

EntityDescription& EntityDescription::attribute(std::string name, AttributeType type)
{
    attributes_.push_back({ std::move(name), type, {}, false });
    return *this;
}

EntityDescription& EntityDescription::indexedAttribute(std::string name, AttributeType type)
{
    attributes_.push_back({ std::move(name), type, {}, true });
    return *this;
}

EntityDescription& EntityDescription::transformable(std::string name, std::string transformerName)
{
    attributes_.push_back({ std::move(name), AttributeType::transformable, std::move(transformerName), false });
    return *this;
}

EntityDescription& EntityDescription::toOne(
    std::string name, std::string destination, std::string inverse, DeleteRule deleteRule)
{
    return relationship(
        std::move(name), RelationshipKind::toOne, std::move(destination), std::move(inverse), deleteRule);
}

EntityDescription& EntityDescription::toMany(
    std::string name, std::string destination, std::string inverse, DeleteRule deleteRule)
{
    return relationship(
        std::move(name), RelationshipKind::toMany, std::move(destination), std::move(inverse), deleteRule);
}

EntityDescription& EntityDescription::orderedToMany(
    std::string name, std::string destination, std::string inverse, DeleteRule deleteRule)
{
    return relationship(
        std::move(name), RelationshipKind::orderedToMany, std::move(destination), std::move(inverse), deleteRule);
}

EntityDescription& EntityDescription::relationship(
    std::string name, RelationshipKind kind, std::string destination, std::string inverse, DeleteRule deleteRule)
{
    relationships_.push_back({ std::move(name), kind, std::move(destination), std::move(inverse), deleteRule });
    return *this;
}

bool Entity::isKindOf(const Entity& other) const
{
    for (const Entity* entity = this; entity != nullptr; entity = entity->parent) {
        if (entity == &other) {
            return true;
        }
    }
    return false;
}

const Attribute* Entity::attribute(std::string_view name) const
{
    const auto found
        = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.name == name; });
    return found != attributes.end() ? &*found : nullptr;
}

const Relationship* Entity::relationship(std::string_view name) const
{
    const auto found
        = std::find_if(relationships.begin(), relationships.end(), [&](const auto& r) { return r.name == name; });
    return found != relationships.end() ? &*found : nullptr;
}

const Entity* Schema::entity(std::string_view name) const
{
    const auto found = std::find_if(entities_.begin(), entities_.end(), [&](const auto& e) { return e.name == name; });
    return found != entities_.end() ? &*found : nullptr;
}

const Entity& Schema::entityNamed(std::string_view name) const
{
    if (const Entity* found = entity(name)) {
        return *found;
    }
    throw ObjectStoreException(ObjectStoreError::unknownEntity,
        QStringLiteral("No entity named %1").arg(QString::fromUtf8(name.data(), name.size())));
}

namespace {

// Orders the descriptions so that every parent comes before its children; refuses unknown parents and cycles.
std::vector<const EntityDescription*> parentsFirst(const std::vector<EntityDescription>& descriptions)
{
    std::vector<const EntityDescription*> ordered;
    std::set<std::string> placed;
    while (ordered.size() < descriptions.size()) {
        const std::size_t before = ordered.size();
        for (const auto& description : descriptions) {
            if (placed.contains(description.name())) {
                continue;
            }
            if (description.parent().empty() || placed.contains(description.parent())) {
                ordered.push_back(&description);
                placed.insert(description.name());
            }
        }
        if (ordered.size() == before) {
            refuse("Entity parents are missing or form a cycle");
        }
    }
    return ordered;
}

// SQLite compares table and column names without regard to ASCII case, so names must differ beyond case.
std::string folded(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name;
}

void checkNames(const std::vector<EntityDescription>& descriptions)
{
    std::set<std::string> entityNames;
    for (const auto& description : descriptions) {
        if (!isValidIdentifier(description.name())) {
            refuse("Invalid entity name '" + description.name() + "'");
        }
        if (!entityNames.insert(folded(description.name())).second) {
            refuse("Entity '" + description.name() + "' is described twice (letter case aside)");
        }
        for (const auto& attribute : description.attributes()) {
            if (!isValidIdentifier(attribute.name)) {
                refuse("Invalid attribute name '" + attribute.name + "' in " + description.name());
            }
            const bool transformable = attribute.type == AttributeType::transformable;
            if (transformable == attribute.transformerName.empty()) {
                refuse("Attribute " + description.name() + "." + attribute.name
                    + ": a transformer name goes with transformable attributes, and only with them");
            }
        }
        for (const auto& relationship : description.relationships()) {
            if (!isValidIdentifier(relationship.name)) {
                refuse("Invalid relationship name '" + relationship.name + "' in " + description.name());
            }
        }
    }
}

// The side of a pair that keeps the foreign key: the to-one side; for one-to-one pairs the side whose
// "Entity.name" sorts first, so both ends agree.
bool holdsForeignKey(const Relationship& relationship, const Relationship& inverse)
{
    if (relationship.isToMany()) {
        return false;
    }
    if (inverse.isToMany()) {
        return true;
    }
    return relationship.owner->name + "." + relationship.name < inverse.owner->name + "." + inverse.name;
}

void resolveRelationship(
    Relationship& relationship, const EntityDescription::Relationship& description, const Schema& schema)
{
    const std::string where = relationship.owner->name + "." + relationship.name;
    relationship.destination = schema.entity(description.destination);
    if (relationship.destination == nullptr) {
        refuse("Relationship " + where + " leads to an unknown entity '" + description.destination + "'");
    }
    const Relationship* inverse = relationship.destination->relationship(description.inverse);
    if (inverse == nullptr) {
        refuse("Relationship " + where + " names an inverse '" + description.inverse + "' that "
            + description.destination + " lacks");
    }
    inverse = inverse->owner->relationship(inverse->name); // the declaring entity's own copy
    relationship.inverse = inverse;
    if (inverse->isToMany() && relationship.isToMany()) {
        refuse("Relationship " + where + ": many-to-many pairs are not supported");
    }
    const bool holder = holdsForeignKey(relationship, *inverse);
    const std::string& holderName = holder ? relationship.name : inverse->name;
    relationship.holdsForeignKey = holder;
    relationship.foreignKeyColumn = "r_" + holderName;
    const bool ordered
        = relationship.kind == RelationshipKind::orderedToMany || inverse->kind == RelationshipKind::orderedToMany;
    relationship.orderColumn = ordered ? "o_" + holderName : std::string();
}

void checkInverse(const Relationship& relationship)
{
    const Relationship& inverse = *relationship.inverse;
    if (inverse.inverse == nullptr || inverse.inverse->owner != relationship.owner
        || inverse.inverse->name != relationship.name || inverse.destination != relationship.owner) {
        refuse("Relationship " + relationship.owner->name + "." + relationship.name + " and its inverse "
            + inverse.owner->name + "." + inverse.name + " do not name each other");
    }
}

} // namespace

std::shared_ptr<const Schema> Schema::build(std::vector<EntityDescription> descriptions)
{
    checkNames(descriptions);
    const auto ordered = parentsFirst(descriptions);

    std::shared_ptr<Schema> schema(new Schema());
    auto& entities = schema->entities_;
    entities.resize(ordered.size()); // never resized again: entities point into it

    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const EntityDescription& description = *ordered[i];
        Entity& entity = entities[i];
        entity.name = description.name();
        entity.parent = description.parent().empty() ? nullptr : schema->entity(description.parent());
        entity.root = entity.parent != nullptr ? entity.parent->root : &entity;
        entity.table = "e_" + entity.root->name;
        entity.factory = description.factory() ? description.factory()
            : entity.parent != nullptr         ? entity.parent->factory
                                               : ObjectFactory();
        if (entity.parent != nullptr) {
            entity.attributes = entity.parent->attributes;
            entity.relationships = entity.parent->relationships;
        }
        std::set<std::string> propertyNames;
        for (const auto& attribute : entity.attributes) {
            propertyNames.insert(folded(attribute.name));
        }
        for (const auto& relationship : entity.relationships) {
            propertyNames.insert(folded(relationship.name));
        }
        for (const auto& attribute : description.attributes()) {
            if (!propertyNames.insert(folded(attribute.name)).second) {
                refuse("Property " + entity.name + "." + attribute.name + " is declared twice");
            }
            const std::string column
                = attribute.type == AttributeType::transient ? std::string() : "a_" + attribute.name;
            entity.attributes.push_back({ attribute.name, attribute.type, attribute.transformerName, attribute.indexed,
                entity.attributes.size(), column });
        }
        for (const auto& relationship : description.relationships()) {
            if (!propertyNames.insert(folded(relationship.name)).second) {
                refuse("Property " + entity.name + "." + relationship.name + " is declared twice");
            }
            entity.relationships.push_back({ relationship.name, relationship.kind, relationship.deleteRule,
                entity.relationships.size(), &entity, nullptr, nullptr, false, {}, {} });
        }
        for (const Entity* ancestor = &entity; ancestor != nullptr; ancestor = ancestor->parent) {
            const_cast<Entity*>(ancestor)->subtree.push_back(&entity);
        }
    }

    // Resolve each relationship where it is declared, then refresh the inherited copies.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (const auto& described : ordered[i]->relationships()) {
            Relationship* relationship = const_cast<Relationship*>(entities[i].relationship(described.name));
            resolveRelationship(*relationship, described, *schema);
        }
    }
    for (auto& entity : entities) {
        for (auto& relationship : entity.relationships) {
            if (relationship.owner == &entity) {
                checkInverse(relationship);
            } else {
                relationship = *relationship.owner->relationship(relationship.name);
            }
        }
    }
    return schema;
}

} // namespace platform::objectstore
