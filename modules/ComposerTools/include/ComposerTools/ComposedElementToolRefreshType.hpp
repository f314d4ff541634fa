#pragma once

#include <cstdint>
#include <initializer_list>

namespace composer_tools {

// What a tool's edit asks the canvas to redraw: the layer (render), the overlay, both or nothing.
class ComposedElementToolRefreshType {
public:
    static const ComposedElementToolRefreshType render;
    static const ComposedElementToolRefreshType overlay;

    constexpr ComposedElementToolRefreshType() = default;
    explicit constexpr ComposedElementToolRefreshType(std::int64_t rawValue)
        : rawValue_(rawValue)
    {
    }
    constexpr ComposedElementToolRefreshType(std::initializer_list<ComposedElementToolRefreshType> members)
    {
        for (const auto& member : members) {
            rawValue_ |= member.rawValue_;
        }
    }

    [[nodiscard]] constexpr std::int64_t rawValue() const { return rawValue_; }
    [[nodiscard]] constexpr bool isEmpty() const { return rawValue_ == 0; }
    [[nodiscard]] constexpr bool contains(ComposedElementToolRefreshType member) const
    {
        return (rawValue_ & member.rawValue_) == member.rawValue_;
    }

    [[nodiscard]] constexpr ComposedElementToolRefreshType unionWith(ComposedElementToolRefreshType other) const
    {
        return ComposedElementToolRefreshType(rawValue_ | other.rawValue_);
    }
    [[nodiscard]] constexpr ComposedElementToolRefreshType intersection(ComposedElementToolRefreshType other) const
    {
        return ComposedElementToolRefreshType(rawValue_ & other.rawValue_);
    }
    [[nodiscard]] constexpr ComposedElementToolRefreshType symmetricDifference(
        ComposedElementToolRefreshType other) const
    {
        return ComposedElementToolRefreshType(rawValue_ ^ other.rawValue_);
    }
    [[nodiscard]] constexpr ComposedElementToolRefreshType subtracting(ComposedElementToolRefreshType other) const
    {
        return ComposedElementToolRefreshType(rawValue_ & ~other.rawValue_);
    }
    [[nodiscard]] constexpr bool isSubset(ComposedElementToolRefreshType other) const
    {
        return (rawValue_ & other.rawValue_) == rawValue_;
    }
    [[nodiscard]] constexpr bool isSuperset(ComposedElementToolRefreshType other) const
    {
        return other.isSubset(*this);
    }
    [[nodiscard]] constexpr bool isDisjoint(ComposedElementToolRefreshType other) const
    {
        return (rawValue_ & other.rawValue_) == 0;
    }

    // True when the member was not there before.
    constexpr bool insert(ComposedElementToolRefreshType member)
    {
        const bool inserted = !contains(member);
        rawValue_ |= member.rawValue_;
        return inserted;
    }
    // True when the member was there before.
    constexpr bool remove(ComposedElementToolRefreshType member)
    {
        const bool removed = contains(member) && !member.isEmpty();
        rawValue_ &= ~member.rawValue_;
        return removed;
    }
    // Adds the member; true when it was there already.
    constexpr bool update(ComposedElementToolRefreshType member) { return !insert(member); }

    friend constexpr bool operator==(ComposedElementToolRefreshType, ComposedElementToolRefreshType) = default;

private:
    std::int64_t rawValue_ = 0;
};

inline constexpr ComposedElementToolRefreshType ComposedElementToolRefreshType::render(1);
inline constexpr ComposedElementToolRefreshType ComposedElementToolRefreshType::overlay(2);

} // namespace composer_tools
