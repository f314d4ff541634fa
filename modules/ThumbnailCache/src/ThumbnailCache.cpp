#include <ThumbnailCache/ThumbnailCache.hpp>

#include <Common/Constants.hpp>
#include <Common/Directories.hpp>
#include <Common/ViewUtilitiesTraits.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>

#include <QDir>

namespace thumbnail_cache {

namespace {

std::optional<QString> applicationThumbnailFolder()
{
    const std::optional<QUrl> caches = common::cachesDirectoryURL();
    if (!caches || !caches->isLocalFile()) {
        return std::nullopt;
    }
    const QString folder = QDir(caches->toLocalFile()).filePath(QStringLiteral("Thumbnails"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

std::shared_ptr<ThumbnailCache> ThumbnailCache::make(std::optional<QString> folder, QSizeF thumbnailSize)
{
    return std::shared_ptr<ThumbnailCache>(new ThumbnailCache(std::move(folder), thumbnailSize));
}

ThumbnailCache& ThumbnailCache::shared()
{
    static const std::shared_ptr<ThumbnailCache> instance = [] {
        const double scale = common::mainScreenScale();
        return make(applicationThumbnailFolder(),
            QSizeF(common::Constants::timelineThumbnailWidth * scale,
                common::Constants::timelineThumbnailHeight * scale));
    }();
    return *instance;
}

ThumbnailCache::ThumbnailCache(std::optional<QString> folder, QSizeF thumbnailSize)
    : files_(std::move(folder))
    , thumbnailSize_(thumbnailSize)
{
}

ThumbnailCache::~ThumbnailCache()
{
    for (auto& entry : creations_) {
        entry.second.subscription.dispose();
    }
}

std::optional<QImage> ThumbnailCache::lookUp(const QString& key) const
{
    {
        const std::lock_guard lock(memoryMutex_);
        const auto found = memory_.constFind(key);
        if (found != memory_.constEnd()) {
            return *found;
        }
    }
    // A file found is not kept in memory: memory holds what this run made.
    return files_.read(key);
}

std::optional<QImage> ThumbnailCache::thumbnail(
    const std::shared_ptr<const model::ThumbnailProvider>& provider, std::int64_t index, bool createIfMissing)
{
    const std::int64_t count = provider->thumbnailCount();
    if (count <= 0) {
        return std::nullopt;
    }
    if (auto image = lookUp(thumbnailKey(provider->id(), index % count))) {
        return image;
    }
    if (createIfMissing) {
        createThumbnails(provider);
    }
    return std::nullopt;
}

std::optional<QImage> ThumbnailCache::cachedThumbnail(const QUuid& id, std::int64_t index) const
{
    return lookUp(thumbnailKey(id, index));
}

void ThumbnailCache::createThumbnails(const std::shared_ptr<const model::ThumbnailProvider>& provider)
{
    const QUuid id = provider->id();
    if (creations_.contains(id)) {
        return;
    }
    files_.removeFiles(id);
    const std::uint64_t generation = ++nextGeneration_;
    // Recorded before subscribing, so a stream that ends while subscribing still finds its entry to remove.
    creations_[id].generation = generation;
    const std::weak_ptr<ThumbnailCache> weakSelf = weak_from_this();
    const auto end = [weakSelf, id, generation] {
        platform::async::MainQueue::async([weakSelf, id, generation] {
            if (const auto self = weakSelf.lock()) {
                self->endCreation(id, generation);
            }
        });
    };
    platform::reactive::Disposable subscription
        = provider->thumbnails(thumbnailSize_)
              .observeOn(platform::async::mainQueue())
              .subscribe(
                  [weakSelf, id](const model::IndexedThumbnail& thumbnail) {
                      if (const auto self = weakSelf.lock()) {
                          self->storeThumbnail(thumbnail.image, id, thumbnail.index);
                      }
                  },
                  [end](std::exception_ptr) { end(); }, [end] { end(); });
    const auto entry = creations_.find(id);
    if (entry != creations_.end() && entry->second.generation == generation) {
        entry->second.subscription = std::move(subscription);
    } else {
        subscription.dispose();
    }
}

void ThumbnailCache::replaceThumbnails(const std::shared_ptr<const model::ThumbnailProvider>& provider)
{
    const auto running = creations_.find(provider->id());
    if (running != creations_.end()) {
        // Its end, still to come, no longer finds it (see endCreation).
        const platform::reactive::Disposable subscription = running->second.subscription;
        creations_.erase(running);
        subscription.dispose();
    }
    createThumbnails(provider);
}

void ThumbnailCache::endCreation(const QUuid& id, std::uint64_t generation)
{
    const auto entry = creations_.find(id);
    // A creation cleared and started anew meanwhile is not this one.
    if (entry == creations_.end() || entry->second.generation != generation) {
        return;
    }
    const platform::reactive::Disposable subscription = entry->second.subscription;
    creations_.erase(entry);
    subscription.dispose();
}

void ThumbnailCache::storeThumbnail(const QImage& image, const QUuid& id, std::int64_t index)
{
    const QString key = thumbnailKey(id, index);
    // An image that cannot be written still serves this run from memory.
    files_.write(key, image);
    {
        const std::lock_guard lock(memoryMutex_);
        memory_.insert(key, image);
    }
    created_.onNext(ThumbnailCreated { id, index });
}

platform::reactive::Observable<ThumbnailCreated> ThumbnailCache::thumbnailCreated() const
{
    return created_.asObservable();
}

void ThumbnailCache::clear()
{
    std::map<QUuid, Creation> stopped;
    stopped.swap(creations_);
    for (auto& entry : stopped) {
        entry.second.subscription.dispose();
    }
    const std::lock_guard lock(memoryMutex_);
    memory_.clear();
}

} // namespace thumbnail_cache
