#pragma once

#include <platform/hashing/Hasher.hpp>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace model {

// Enumerations of the model hash by case: their position fed as an integer. (The element and motion-model
// kinds, which hash their raw text, have overloads of their own.)
template <typename E>
requires std::is_enum_v<E>
void hash(platform::hashing::Hasher& hasher, E value)
{
    hasher.combine(static_cast<std::int64_t>(value));
}

// A presence flag, then the case when there is one.
template <typename E>
requires std::is_enum_v<E>
void hash(platform::hashing::Hasher& hasher, const std::optional<E>& value)
{
    hasher.combine(value.has_value());
    if (value) {
        hash(hasher, *value);
    }
}

} // namespace model
