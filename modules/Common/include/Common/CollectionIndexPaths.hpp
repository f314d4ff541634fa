#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace common {

// The position of an element in a sectioned collection.
struct IndexPath {
    std::int64_t section = 0;
    std::int64_t item = 0;

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;

    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(section, item); }
};

// A set of positions, kept in ascending order.
using IndexSet = std::set<std::int64_t>;

// One index path per index of the set, in ascending order, each with the index as item in `section`.
std::vector<IndexPath> indexPaths(const IndexSet& indexes, std::int64_t section);

// The set as runs of consecutive indexes after the prefix: a single index as its number, a longer run as
// "[first - last]", runs separated by ", ". {1, 2, 3, 5, 7, 8} gives "[1 - 3], 5, [7 - 8]". An empty set
// gives the empty text, without the prefix.
QString rangesDescription(const IndexSet& indexes, const std::optional<QString>& prefix = std::nullopt);

} // namespace common
