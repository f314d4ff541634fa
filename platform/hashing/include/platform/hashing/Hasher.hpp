#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::hashing {

// Feeds values in order into one 64-bit hash (FNV-1a over the bytes, then a final mix), the way value
// types hash exactly the fields their equality compares. Floating-point negative zero is fed as zero
// so that values that compare equal hash equal.
class Hasher {
public:
    void combineBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            state_ ^= bytes[i];
            state_ *= 0x100000001b3ULL;
        }
    }

    void combine(bool value)
    {
        const unsigned char byte = value ? 1 : 0;
        combineBytes(&byte, 1);
    }

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    void combine(T value)
    {
        const auto widened = static_cast<std::int64_t>(value);
        combineBytes(&widened, sizeof widened);
    }

    void combine(double value)
    {
        if (value == 0.0) {
            value = 0.0;
        }
        combineBytes(&value, sizeof value);
    }

    void combine(float value)
    {
        if (value == 0.0f) {
            value = 0.0f;
        }
        combineBytes(&value, sizeof value);
    }

    void combine(std::string_view text)
    {
        combine(text.size());
        combineBytes(text.data(), text.size());
    }

    void combine(const std::string& text) { combine(std::string_view(text)); }

    // An optional feeds a presence flag, then the value when there is one.
    template <typename T>
    void combine(const std::optional<T>& value)
    {
        combine(value.has_value());
        if (value) {
            combine(*value);
        }
    }

    // Types with a `void hash(Hasher&) const` member feed themselves.
    template <typename T>
        requires requires(const T& t, Hasher& h) { t.hash(h); }
    void combine(const T& value)
    {
        value.hash(*this);
    }

    // A list feeds its count, then each element.
    template <typename T>
    void combine(const std::vector<T>& values)
    {
        combine(values.size());
        for (const auto& value : values) {
            combine(value);
        }
    }

    template <typename... Ts>
    void combineAll(const Ts&... values)
    {
        (combine(values), ...);
    }

    [[nodiscard]] std::uint64_t finalize() const
    {
        std::uint64_t z = state_ + 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

// Hash of one value with a `hash(Hasher&)` member (or any type Hasher::combine takes).
template <typename T>
std::uint64_t hashOf(const T& value)
{
    Hasher hasher;
    hasher.combine(value);
    return hasher.finalize();
}

// Use as the hash functor of unordered containers: std::unordered_set<T, platform::hashing::Hash<T>>.
template <typename T>
struct Hash {
    std::size_t operator()(const T& value) const { return static_cast<std::size_t>(hashOf(value)); }
};

} // namespace platform::hashing
