#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace common {

// A key path names where a value lives inside a root: a pointer to a data member, or a pair of accessors
// (getter, and setter for a writable one). Key paths are typed by their root and value and are plain values.

template <class Root, class Value> class MemberKeyPath {
public:
    using RootType = Root;
    using ValueType = Value;

    constexpr explicit MemberKeyPath(Value Root::*member)
        : member_(member)
    {
    }

    constexpr const Value& get(const Root& root) const { return root.*member_; }
    constexpr void set(Root& root, Value value) const { root.*member_ = std::move(value); }
    constexpr Value& reference(Root& root) const { return root.*member_; }

private:
    Value Root::*member_;
};

template <class Root, class Value, class Getter> class ReadOnlyKeyPath {
public:
    using RootType = Root;
    using ValueType = Value;

    constexpr explicit ReadOnlyKeyPath(Getter getter)
        : getter_(std::move(getter))
    {
    }

    constexpr Value get(const Root& root) const { return std::invoke(getter_, root); }

private:
    Getter getter_;
};

template <class Root, class Value, class Getter, class Setter> class AccessorKeyPath {
public:
    using RootType = Root;
    using ValueType = Value;

    constexpr AccessorKeyPath(Getter getter, Setter setter)
        : getter_(std::move(getter))
        , setter_(std::move(setter))
    {
    }

    constexpr Value get(const Root& root) const { return std::invoke(getter_, root); }
    constexpr void set(Root& root, Value value) const { std::invoke(setter_, root, std::move(value)); }

private:
    Getter getter_;
    Setter setter_;
};

template <class K>
concept KeyPath = requires(const K& keyPath, const typename K::RootType& root)
{
    typename K::ValueType;
    {
        keyPath.get(root)
        } -> std::convertible_to<typename K::ValueType>;
};

template <class K>
concept WritableKeyPath
    = KeyPath<K> && requires(const K& keyPath, typename K::RootType& root, typename K::ValueType value)
{
    keyPath.set(root, std::move(value));
};

// Key path factories.
template <class Root, class Value> constexpr MemberKeyPath<Root, Value> keyPath(Value Root::*member)
{
    return MemberKeyPath<Root, Value>(member);
}

template <class Root, class Getter>
requires std::invocable<const Getter&, const Root&>
constexpr auto keyPath(Getter getter)
{
    using Value = std::decay_t<std::invoke_result_t<const Getter&, const Root&>>;
    return ReadOnlyKeyPath<Root, Value, Getter>(std::move(getter));
}

template <class Root, class Getter, class Setter>
requires std::invocable<const Getter&, const Root&>
constexpr auto keyPath(Getter getter, Setter setter)
{
    using Value = std::decay_t<std::invoke_result_t<const Getter&, const Root&>>;
    return AccessorKeyPath<Root, Value, Getter, Setter>(std::move(getter), std::move(setter));
}

// The root is taken from a const member function getter, e.g. keyPath(&QWidget::font, &QWidget::setFont).
template <class Root, class Result, class Setter> constexpr auto keyPath(Result (Root::*getter)() const, Setter setter)
{
    using Getter = Result (Root::*)() const;
    return AccessorKeyPath<Root, std::decay_t<Result>, Getter, Setter>(getter, std::move(setter));
}

namespace detail {
template <class K> constexpr auto asKeyPath(K keyPath)
{
    if constexpr (std::is_member_object_pointer_v<K>) {
        return common::keyPath(keyPath);
    } else {
        static_assert(KeyPath<K>, "expected a key path or a pointer to a data member");
        return keyPath;
    }
}

template <class K> using KeyPathOf = decltype(asKeyPath(std::declval<K>()));

// Applies an update to the value at a key path of a root, in place.
template <class K, class Update>
constexpr void updateInPlace(const K& keyPath, typename K::RootType& root, const Update& update)
{
    keyPath.set(root, std::invoke(update, keyPath.get(std::as_const(root))));
}

template <class K, class Update> class KeyPathUpdate {
public:
    using Root = typename K::RootType;

    constexpr KeyPathUpdate(K keyPath, Update update)
        : keyPath_(std::move(keyPath))
        , update_(std::move(update))
    {
    }

    // A root held by value: a changed copy.
    constexpr Root operator()(Root root) const requires std::copy_constructible<Root>
    {
        updateInPlace(keyPath_, root, update_);
        return root;
    }

    // An object held by pointer (widgets and other identities): the object itself is changed and
    // returned, keeping its most derived static type.
    template <class Object>
    requires std::derived_from<Object, Root> Object* operator()(Object* object) const
    {
        updateInPlace(keyPath_, static_cast<Root&>(*object), update_);
        return object;
    }

private:
    K keyPath_;
    Update update_;
};
} // namespace detail

// key path ↦ (update: Value → Value) ↦ (root ↦ root with the value at the key path updated).
template <class K> constexpr auto keyPathUpdater(K keyPath)
{
    using Path = detail::KeyPathOf<K>;
    static_assert(WritableKeyPath<Path>, "keyPathUpdater needs a writable key path");
    return [path = detail::asKeyPath(std::move(keyPath))]<class Update>(
               Update update) { return detail::KeyPathUpdate<Path, Update>(path, std::move(update)); };
}

// An updater applied to the update that ignores its input and returns `value`: stores `value` at the key
// path. Works with any updater that takes an update function, whatever it returns.
template <class Updater, class V> constexpr auto setConstant(const Updater& updater, V value)
{
    return updater([value = std::move(value)](const auto&) { return value; });
}

// key path ↦ (root ↦ the value at the key path); roots may be given by reference or by pointer.
template <class K> constexpr auto keyPathGetter(K keyPath)
{
    using Path = detail::KeyPathOf<K>;
    using Root = typename Path::RootType;
    using Value = typename Path::ValueType;
    struct Getter {
        Path path;
        constexpr Value operator()(const Root& root) const { return path.get(root); }
        constexpr Value operator()(const Root* root) const { return path.get(*root); }
    };
    return Getter { detail::asKeyPath(std::move(keyPath)) };
}

// (writable key path, in-place change of a Value) ↦ in-place change of a Root at that key path.
template <class K, class Change> constexpr auto keyPathMutator(K keyPath, Change change)
{
    using Path = detail::KeyPathOf<K>;
    static_assert(WritableKeyPath<Path>, "keyPathMutator needs a writable key path");
    return [path = detail::asKeyPath(std::move(keyPath)), change = std::move(change)](typename Path::RootType& root) {
        if constexpr (requires { path.reference(root); }) {
            std::invoke(change, path.reference(root));
        } else {
            typename Path::ValueType value = path.get(std::as_const(root));
            std::invoke(change, value);
            path.set(root, std::move(value));
        }
    };
}

} // namespace common
