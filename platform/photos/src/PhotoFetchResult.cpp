#include <platform/photos/PhotoFetchResult.hpp>

#include <algorithm>

namespace platform::photos {

FetchResult::FetchResult(AssetPredicate predicate, const std::vector<LibraryItem>& items)
    : predicate_(std::move(predicate))
{
    for (const LibraryItem& item : items) {
        if (!predicate_ || predicate_(item)) {
            items_.push_back(item);
        }
    }
    std::sort(items_.begin(), items_.end(), [](const LibraryItem& left, const LibraryItem& right) {
        if (left.asset.creationDate != right.asset.creationDate) {
            return left.asset.creationDate > right.asset.creationDate;
        }
        return left.asset.localIdentifier < right.asset.localIdentifier;
    });
}

FetchResultPtr FetchResult::empty()
{
    return std::make_shared<const FetchResult>([](const LibraryItem&) { return false; }, std::vector<LibraryItem> {});
}

std::optional<int> FetchResult::indexOf(const QString& localIdentifier) const
{
    const auto found = std::find_if(items_.begin(), items_.end(),
        [&localIdentifier](const LibraryItem& item) { return item.asset.localIdentifier == localIdentifier; });
    if (found == items_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - items_.begin());
}

FetchResultPtr FetchResult::refetched(const std::vector<LibraryItem>& items) const
{
    return std::make_shared<const FetchResult>(predicate_, items);
}

} // namespace platform::photos
