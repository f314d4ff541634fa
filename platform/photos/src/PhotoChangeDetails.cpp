#include <platform/photos/PhotoChangeDetails.hpp>

#include <algorithm>
#include <map>

namespace platform::photos {

namespace {

// Past this many changed positions a list is reloaded rather than animated.
constexpr std::size_t maximumIncrementalChanges = 500;

// Positions (into `values`) of one longest strictly increasing subsequence.
std::vector<std::size_t> longestIncreasingRun(const std::vector<int>& values)
{
    std::vector<std::size_t> tails;
    std::vector<std::size_t> previous(values.size(), values.size());
    for (std::size_t index = 0; index < values.size(); ++index) {
        const auto slot = std::lower_bound(tails.begin(), tails.end(), values[index],
            [&values](std::size_t tail, int value) { return values[tail] < value; });
        if (slot != tails.begin()) {
            previous[index] = *(slot - 1);
        }
        if (slot == tails.end()) {
            tails.push_back(index);
        } else {
            *slot = index;
        }
    }
    std::vector<std::size_t> run;
    for (std::size_t index = tails.empty() ? values.size() : tails.back(); index < values.size();
         index = previous[index]) {
        run.push_back(index);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

} // namespace

LibraryChange::LibraryChange(std::vector<LibraryItem> items)
    : items_(std::move(items))
{
}

std::optional<ChangeDetails> LibraryChange::detailsFor(const FetchResultPtr& result) const
{
    if (!result) {
        return std::nullopt;
    }
    ChangeDetails details = diffFetchResults(result, result->refetched(items_));
    if (details.removedIndexes.empty() && details.insertedIndexes.empty() && details.changedIndexes.empty()
        && details.moves.empty()) {
        return std::nullopt;
    }
    return details;
}

ChangeDetails diffFetchResults(const FetchResultPtr& before, const FetchResultPtr& after)
{
    ChangeDetails details;
    details.before = before;
    details.fetchResultAfterChanges = after;
    std::map<QString, int> oldIndexes;
    for (int index = 0; index < before->count(); ++index) {
        oldIndexes[before->at(index).localIdentifier] = index;
    }
    std::map<QString, int> newIndexes;
    for (int index = 0; index < after->count(); ++index) {
        newIndexes[after->at(index).localIdentifier] = index;
    }
    for (int index = 0; index < before->count(); ++index) {
        if (!newIndexes.contains(before->at(index).localIdentifier)) {
            details.removedIndexes.push_back(index);
        }
    }
    // Items kept, in their new order, with their old positions: those off the longest increasing run moved.
    std::vector<int> keptNew;
    std::vector<int> keptOld;
    for (int index = 0; index < after->count(); ++index) {
        const auto old = oldIndexes.find(after->at(index).localIdentifier);
        if (old == oldIndexes.end()) {
            details.insertedIndexes.push_back(index);
            continue;
        }
        keptNew.push_back(index);
        keptOld.push_back(old->second);
        if (after->itemAt(index).changedSince(before->itemAt(old->second))) {
            details.changedIndexes.push_back(index);
        }
    }
    const std::vector<std::size_t> stay = longestIncreasingRun(keptOld);
    std::size_t next = 0;
    for (std::size_t kept = 0; kept < keptOld.size(); ++kept) {
        if (next < stay.size() && stay[next] == kept) {
            ++next;
        } else {
            details.moves.emplace_back(keptOld[kept], keptNew[kept]);
        }
    }
    const std::size_t changes = details.removedIndexes.size() + details.insertedIndexes.size()
        + details.changedIndexes.size() + details.moves.size();
    details.hasIncrementalChanges = changes <= maximumIncrementalChanges;
    return details;
}

} // namespace platform::photos
