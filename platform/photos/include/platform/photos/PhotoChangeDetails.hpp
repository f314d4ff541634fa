#pragma once

#include <platform/photos/PhotoFetchResult.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace platform::photos {

// How one fetch result changed between two listings. Indexes of removed items are in `before`; inserted and
// changed ones in `after`; a move goes from an index in `before` to one in `after`. Applied in the usual batch
// order (removals, insertions, moves), they turn the old list into the new one.
struct ChangeDetails {
    FetchResultPtr before;
    FetchResultPtr fetchResultAfterChanges;
    std::vector<int> removedIndexes;
    std::vector<int> insertedIndexes;
    std::vector<int> changedIndexes;
    std::vector<std::pair<int, int>> moves;
    // False when the changes are too many to animate; a view then reloads.
    bool hasIncrementalChanges = true;

    [[nodiscard]] bool hasMoves() const { return !moves.empty(); }
};

// A change report of the library: its listing after the change. Each fetch result asks for its own details.
class LibraryChange {
public:
    explicit LibraryChange(std::vector<LibraryItem> items);

    // None when the change leaves the result's items and order as they were.
    [[nodiscard]] std::optional<ChangeDetails> detailsFor(const FetchResultPtr& result) const;
    [[nodiscard]] const std::vector<LibraryItem>& items() const { return items_; }

private:
    std::vector<LibraryItem> items_;
};

// The details between two results of one query.
[[nodiscard]] ChangeDetails diffFetchResults(const FetchResultPtr& before, const FetchResultPtr& after);

} // namespace platform::photos
