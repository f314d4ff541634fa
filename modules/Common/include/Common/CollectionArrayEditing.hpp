#pragma once

#include <Common/CollectionIndexPaths.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

namespace common {

// Copies with one element replaced, removed, inserted or moved, and in-place removals. A position outside
// the array throws std::out_of_range rather than touching memory it does not own.

namespace detail {

[[noreturn]] inline void throwOutOfRange(const char* operation)
{
    throw std::out_of_range(operation);
}

} // namespace detail

template <typename T> std::vector<T> replacingElement(const std::vector<T>& values, std::size_t position, T element)
{
    if (position >= values.size()) {
        detail::throwOutOfRange("replacingElement: position outside the array");
    }
    std::vector<T> result = values;
    result[position] = std::move(element);
    return result;
}

template <typename T> std::vector<T> removingElement(const std::vector<T>& values, std::size_t position)
{
    if (position >= values.size()) {
        detail::throwOutOfRange("removingElement: position outside the array");
    }
    std::vector<T> result = values;
    result.erase(result.begin() + static_cast<std::ptrdiff_t>(position));
    return result;
}

// Inserts before `position`; the count itself appends.
template <typename T> std::vector<T> insertingElement(const std::vector<T>& values, T element, std::size_t position)
{
    if (position >= values.size() + 1) {
        detail::throwOutOfRange("insertingElement: position outside the array");
    }
    std::vector<T> result = values;
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(position), std::move(element));
    return result;
}

// Removes the element at `from`, then inserts it at `to`, counted in the shortened array.
template <typename T> std::vector<T> movingElement(const std::vector<T>& values, std::size_t from, std::size_t to)
{
    if (from >= values.size()) {
        detail::throwOutOfRange("movingElement: source outside the array");
    }
    if (to >= values.size()) {
        detail::throwOutOfRange("movingElement: destination outside the array");
    }
    std::vector<T> result = values;
    T element = std::move(result[from]);
    result.erase(result.begin() + static_cast<std::ptrdiff_t>(from));
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(to), std::move(element));
    return result;
}

// Removes the first element that refers to the very same object (identity, not equality). Elements are
// pointers or smart pointers.
template <typename Pointer> void removeFirstIdentical(std::vector<Pointer>& values, const Pointer& object)
{
    const auto* target = std::to_address(object);
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (std::to_address(*it) == target) {
            values.erase(it);
            return;
        }
    }
}

template <typename Pointer> void removeAllIdentical(std::vector<Pointer>& values, const Pointer& object)
{
    const auto* target = std::to_address(object);
    std::erase_if(values, [target](const Pointer& value) { return std::to_address(value) == target; });
}

// Removes the elements at the given positions, keeping the order of the rest; positions outside the array
// are ignored.
template <typename T> void removeElements(std::vector<T>& values, const IndexSet& positions)
{
    const auto count = static_cast<std::int64_t>(values.size());
    auto next = positions.lower_bound(0);
    if (next == positions.end() || *next >= count) {
        return;
    }
    std::int64_t kept = *next;
    for (std::int64_t position = kept + 1; position < count; ++position) {
        if (positions.contains(position)) {
            continue;
        }
        std::swap(values[static_cast<std::size_t>(kept)], values[static_cast<std::size_t>(position)]);
        ++kept;
    }
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(kept), values.end());
}

// True when the optional collection is absent or empty.
template <typename Collection> bool isNilOrEmpty(const std::optional<Collection>& collection)
{
    return !collection || std::ranges::empty(*collection);
}

} // namespace common
