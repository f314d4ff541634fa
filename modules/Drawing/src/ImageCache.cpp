#include "Drawing/ImageCache.hpp"

namespace drawing {

ImageCache::ImageCache(std::int64_t byteBudget)
    : byteBudget_(byteBudget)
{
}

std::optional<QImage> ImageCache::image(const QUuid& id)
{
    const auto found = index_.find(id);
    if (found == index_.end()) {
        return std::nullopt;
    }
    entries_.splice(entries_.begin(), entries_, found.value());
    return found.value()->image;
}

void ImageCache::insert(const QUuid& id, const QImage& image)
{
    remove(id);
    if (image.sizeInBytes() > byteBudget_) {
        return;
    }
    entries_.push_front({ id, image });
    index_.insert(id, entries_.begin());
    byteCount_ += image.sizeInBytes();
    evictOverBudget();
}

void ImageCache::remove(const QUuid& id)
{
    const auto found = index_.find(id);
    if (found == index_.end()) {
        return;
    }
    byteCount_ -= found.value()->image.sizeInBytes();
    entries_.erase(found.value());
    index_.erase(found);
}

void ImageCache::evictOverBudget()
{
    while (byteCount_ > byteBudget_ && !entries_.empty()) {
        byteCount_ -= entries_.back().image.sizeInBytes();
        index_.remove(entries_.back().id);
        entries_.pop_back();
    }
}

} // namespace drawing
