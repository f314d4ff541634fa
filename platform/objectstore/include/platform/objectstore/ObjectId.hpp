#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::objectstore {

// Names one object of one store. Temporary from insertion until the first successful save, then permanent;
// an object's ID changes at that save, and a temporary ID kept elsewhere stays temporary. The URI form of a
// permanent ID, "x-plumo-store://<store identifier>/<Entity>/p<row>", resolves again after the store is
// reopened; temporary IDs use "t<number>" and resolve only while their object is unsaved.
class ObjectId {
public:
    ObjectId() = default;
    ObjectId(QString storeIdentifier, std::string entityName, std::int64_t number, bool temporary)
        : storeIdentifier_(std::move(storeIdentifier))
        , entityName_(std::move(entityName))
        , number_(number)
        , temporary_(temporary)
    {
    }

    [[nodiscard]] bool isTemporary() const { return temporary_; }
    [[nodiscard]] const std::string& entityName() const { return entityName_; }
    // The identifier of the store that holds the row; none while the ID is temporary.
    [[nodiscard]] std::optional<QString> storeIdentifier() const;
    // The store the object was inserted into, temporary or not.
    [[nodiscard]] const QString& owningStoreIdentifier() const { return storeIdentifier_; }
    // The row number of a permanent ID, or the insertion number of a temporary one.
    [[nodiscard]] std::int64_t number() const { return number_; }

    [[nodiscard]] QString uriRepresentation() const;
    // Reads a URI of this form; none for any other text.
    [[nodiscard]] static std::optional<ObjectId> fromUri(const QString& uri);

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    friend std::strong_ordering operator<=>(const ObjectId& a, const ObjectId& b);

    void hash(platform::hashing::Hasher& hasher) const;

private:
    QString storeIdentifier_;
    std::string entityName_;
    std::int64_t number_ = 0;
    bool temporary_ = true;
};

} // namespace platform::objectstore

template <> struct std::hash<platform::objectstore::ObjectId> {
    std::size_t operator()(const platform::objectstore::ObjectId& id) const
    {
        return static_cast<std::size_t>(platform::hashing::hashOf(id));
    }
};
