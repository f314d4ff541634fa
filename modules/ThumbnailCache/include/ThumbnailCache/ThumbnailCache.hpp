#pragma once

// Must come before Qt's headers (see <Model/ThumbnailProvider.hpp>).
#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <ThumbnailCache/ThumbnailFiles.hpp>

#include <Model/ThumbnailProvider.hpp>

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QUuid>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace thumbnail_cache {

// Announced once each time a thumbnail has been stored.
struct ThumbnailCreated {
    QUuid id;
    std::int64_t index = 0;
    friend bool operator==(const ThumbnailCreated&, const ThumbnailCreated&) = default;
};

// The thumbnails of elements by UUID and index: in memory, then as PNG files, else made from the element's
// provider. Per element a creation is idle, running, or ended: completion and failure both return the element to
// idle on the main queue, so a failed element is tried again on its next request. Called on the main thread.
class ThumbnailCache : public std::enable_shared_from_this<ThumbnailCache> {
public:
    // `folder`: where the PNG files go ("Thumbnails" in Caches); absent keeps thumbnails in memory only.
    // `thumbnailSize`: pixel size asked of providers.
    static std::shared_ptr<ThumbnailCache> make(std::optional<QString> folder, QSizeF thumbnailSize);

    // The application's cache: Caches/"Thumbnails", 72 × 45 points at the main screen's scale.
    static ThumbnailCache& shared();

    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;
    ~ThumbnailCache();

    // The index is wrapped by the provider's count (the remainder keeps the index's sign). A provider without
    // thumbnails is a miss that starts nothing.
    [[nodiscard]] std::optional<QImage> thumbnail(
        const std::shared_ptr<const model::ThumbnailProvider>& provider, std::int64_t index, bool createIfMissing);
    // The index as given; never starts a creation.
    [[nodiscard]] std::optional<QImage> cachedThumbnail(const QUuid& id, std::int64_t index) const;
    // Starts making all of the provider's thumbnails unless a creation for its UUID is running; the element's old
    // files are deleted first.
    void createThumbnails(const std::shared_ptr<const model::ThumbnailProvider>& provider);
    // As createThumbnails, but a creation running for its UUID, from the element as it was before, stops first.
    void replaceThumbnails(const std::shared_ptr<const model::ThumbnailProvider>& provider);
    [[nodiscard]] platform::reactive::Observable<ThumbnailCreated> thumbnailCreated() const;
    // Stops every running creation and empties memory; files stay.
    void clear();

    [[nodiscard]] const QSizeF& thumbnailSize() const { return thumbnailSize_; }
    [[nodiscard]] const std::optional<QString>& folder() const { return files_.folder(); }
    [[nodiscard]] bool isCreating(const QUuid& id) const { return creations_.contains(id); }

private:
    ThumbnailCache(std::optional<QString> folder, QSizeF thumbnailSize);

    void storeThumbnail(const QImage& image, const QUuid& id, std::int64_t index);
    void endCreation(const QUuid& id, std::uint64_t generation);
    [[nodiscard]] std::optional<QImage> lookUp(const QString& key) const;

    struct Creation {
        std::uint64_t generation = 0;
        platform::reactive::Disposable subscription;
    };

    ThumbnailFiles files_;
    QSizeF thumbnailSize_;
    platform::reactive::PublishSubject<ThumbnailCreated> created_;
    mutable std::mutex memoryMutex_;
    QHash<QString, QImage> memory_;
    // Main thread only.
    std::map<QUuid, Creation> creations_;
    std::uint64_t nextGeneration_ = 0;
};

} // namespace thumbnail_cache
