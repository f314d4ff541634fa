#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <utility>

namespace model {

// Ties a model value to the object that stores it. Copies of a value share one instance, so the identifier the
// store records on the first save is seen by every copy. Empty until then.
//
// The stored object's identifier goes in through `setObjectIdentifier`, which keeps how to compare it; any other
// value set through `setId` is kept but never compares equal, not even to itself.
class PersistentStoreId {
public:
    PersistentStoreId() = default;

    // A fresh, empty identifier: every new value gets its own.
    static std::shared_ptr<PersistentStoreId> make() { return std::make_shared<PersistentStoreId>(); }

    template <std::equality_comparable T> static std::shared_ptr<PersistentStoreId> make(T objectIdentifier)
    {
        auto identifier = make();
        identifier->setObjectIdentifier(std::move(objectIdentifier));
        return identifier;
    }

    // The stored identifier; an empty std::any when there is none.
    [[nodiscard]] const std::any& id() const { return id_; }
    [[nodiscard]] bool isEmpty() const { return !id_.has_value(); }

    // A value that is not an object identifier (or nothing, to empty it).
    void setId(std::any id)
    {
        id_ = std::move(id);
        equal_ = nullptr;
    }

    template <std::equality_comparable T> void setObjectIdentifier(T objectIdentifier)
    {
        id_ = std::move(objectIdentifier);
        equal_ = [](const std::any& a, const std::any& b) {
            const T* left = std::any_cast<T>(&a);
            const T* right = std::any_cast<T>(&b);
            return left != nullptr && right != nullptr && *left == *right;
        };
    }

    // The object identifier when it is one of type T.
    template <typename T> [[nodiscard]] const T* objectIdentifier() const
    {
        return equal_ != nullptr ? std::any_cast<T>(&id_) : nullptr;
    }

    // Both empty; or both holding object identifiers of one type that compare equal.
    friend bool operator==(const PersistentStoreId& a, const PersistentStoreId& b)
    {
        if (a.isEmpty() || b.isEmpty()) {
            return a.isEmpty() && b.isEmpty();
        }
        return a.equal_ != nullptr && b.equal_ != nullptr && a.equal_(a.id_, b.id_);
    }

private:
    std::any id_;
    bool (*equal_)(const std::any&, const std::any&) = nullptr;
};

} // namespace model
