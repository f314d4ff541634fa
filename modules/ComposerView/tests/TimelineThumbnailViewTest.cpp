#include "TimelineFixtures.hpp"

#include <ComposerView/TimelineThumbnailView.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace composer_view_test {
namespace {

using composer_view::TimelineThumbnailSource;
using composer_view::TimelineThumbnailView;

QImage filled(QColor color)
{
    QImage image(144, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Two thumbnails, one a second; it makes only those in `made`, and remembers the ticks it was asked about.
class TwoThumbnails final : public model::ThumbnailProvider {
public:
    explicit TwoThumbnails(std::vector<std::int64_t> made) : made_(std::move(made)) { }

    QUuid id() const override { return id_; }
    std::int64_t thumbnailCount() const override { return 2; }
    std::int64_t thumbnailIndex(double tick) const override
    {
        askedTicks.push_back(tick);
        return ThumbnailProvider::thumbnailIndex(tick);
    }
    platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>&, const QSizeF&) const override
    {
        return platform::async::Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF&) const override
    {
        std::vector<platform::reactive::Observable<model::IndexedThumbnail>> images;
        for (const auto index : made_) {
            images.push_back(platform::reactive::Observable<model::IndexedThumbnail>::just(
                { index, filled(index == 0 ? Qt::red : Qt::blue) }));
        }
        return platform::reactive::Observable<model::IndexedThumbnail>::merge(images);
    }
    platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(const QSizeF&) const override
    {
        return platform::reactive::Observable<std::pair<QImage, std::int64_t>>::empty();
    }

    mutable std::vector<double> askedTicks;

private:
    QUuid id_ = QUuid::createUuid();
    std::vector<std::int64_t> made_;
};

struct TileScene {
    explicit TileScene(std::vector<std::int64_t> made = { 0, 1 })
        : provider(std::make_shared<TwoThumbnails>(std::move(made)))
    {
        auto source = std::make_shared<TimelineThumbnailSource>();
        source->cache = cache.get();
        source->provider = [p = provider](const model::ComposableElementWrapper&) { return p; };
        tile = std::make_unique<TimelineThumbnailView>(source);
        tile->resize(72, 45);
    }

    void fillCache()
    {
        cache->createThumbnails(provider);
        platform::async::MainQueue::runUntil([&] { return !cache->isCreating(provider->id()); }, std::chrono::seconds(20));
    }

    std::shared_ptr<thumbnail_cache::ThumbnailCache> cache
        = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
    std::shared_ptr<TwoThumbnails> provider;
    model::ComposedElement layer = timelineLayer(0, 0);
    std::unique_ptr<TimelineThumbnailView> tile;
};

TEST(TimelineThumbnailViewTest, AsksForTheTileSecondAndShowsACachedImageAtOnce)
{
    TileScene scene;
    scene.fillCache();
    scene.tile->index = 3;
    scene.tile->updateThumbnail(scene.layer);
    EXPECT_EQ(scene.provider->askedTicks, std::vector<double> { 180 });
    EXPECT_EQ(scene.tile->thumbnailIndex(), 1);
    ASSERT_TRUE(scene.tile->image().has_value());
    EXPECT_EQ(scene.tile->image()->pixelColor(0, 0), QColor(Qt::blue));
}

TEST(TimelineThumbnailViewTest, OnlyTheNewestDeferredLoadTakesEffect)
{
    TileScene scene;
    scene.tile->updateThumbnail(scene.layer);
    scene.tile->updateThumbnail(scene.layer);
    EXPECT_EQ(scene.tile->updateId(), 2);
    EXPECT_FALSE(scene.tile->image().has_value());
    // The newest load asks the cache to make the thumbnails.
    platform::async::MainQueue::runUntil(
        [&] { return scene.cache->cachedThumbnail(scene.provider->id(), 0).has_value(); }, std::chrono::seconds(20));
    EXPECT_TRUE(scene.cache->cachedThumbnail(scene.provider->id(), 0).has_value());
}

TEST(TimelineThumbnailViewTest, CachedUpdateOutdatesAQueuedLoad)
{
    // Only the second thumbnail is ever made.
    TileScene scene({ 1 });
    scene.fillCache();
    scene.tile->index = 0;
    scene.tile->updateThumbnail(scene.layer);
    scene.tile->index = 1;
    scene.tile->updateThumbnail(scene.layer);
    ASSERT_TRUE(scene.tile->image().has_value());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(scene.tile->image().has_value()) << "the load queued for the earlier place did nothing";
    EXPECT_EQ(scene.tile->image()->pixelColor(0, 0), QColor(Qt::blue));
}

TEST(TimelineThumbnailViewTest, DimmingAndRecycling)
{
    TileScene scene;
    scene.fillCache();
    scene.tile->setDimmed(true);
    EXPECT_TRUE(scene.tile->isDimmingShown());
    scene.tile->updateThumbnail(scene.layer);

    // A 30-point tile shows the left 30 points of the 72-point image, darkened.
    scene.tile->resize(30, 45);
    const QImage narrow = scene.tile->grab().toImage();
    EXPECT_EQ(narrow.width(), 30 * narrow.devicePixelRatio());
    const QColor dimmedRed = narrow.pixelColor(1, 1);
    EXPECT_NEAR(dimmedRed.red(), 191, 2);
    EXPECT_EQ(dimmedRed.blue(), 0);

    scene.tile->recycle();
    EXPECT_EQ(scene.tile->index, -1);
    EXPECT_FALSE(scene.tile->isDimmed());
    EXPECT_FALSE(scene.tile->isDimmingShown());
    EXPECT_FALSE(scene.tile->thumbnailIndex().has_value());
    EXPECT_FALSE(scene.tile->image().has_value());
    EXPECT_EQ(scene.tile->updateId(), 1) << "kept through recycling";
}

} // namespace
} // namespace composer_view_test
