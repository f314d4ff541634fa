#include "FakeThumbnailProvider.hpp"

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

using platform::async::MainQueue;
using thumbnail_cache::ThumbnailCache;
using thumbnail_cache::ThumbnailCreated;
using thumbnail_cache::thumbnailKey;
using thumbnail_cache_test::FakeThumbnailProvider;

class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = QDir(caches.path()).filePath("Thumbnails");
        cache = ThumbnailCache::make(folder, QSizeF(144, 90));
        subscription = cache->thumbnailCreated().subscribe([this](const ThumbnailCreated& c) { announced.push_back(c); });
    }
    void TearDown() override { subscription.dispose(); }

    [[nodiscard]] bool fileExists(const QUuid& id, std::int64_t index) const
    {
        return QFile::exists(QDir(folder).filePath(thumbnailKey(id, index)));
    }

    QTemporaryDir caches;
    QString folder;
    std::shared_ptr<ThumbnailCache> cache;
    platform::reactive::Disposable subscription;
    std::vector<ThumbnailCreated> announced;
};

TEST_F(ThumbnailCacheTest, CreatesOnDemandOnceAndAnnouncesEachStoredThumbnail)
{
    const auto provider = std::make_shared<FakeThumbnailProvider>(3);
    // A file of an earlier creation goes when the new one starts, once.
    ASSERT_TRUE(thumbnail_cache::ThumbnailFiles(folder).write(thumbnailKey(provider->id(), 2), FakeThumbnailProvider::image(9)));

    EXPECT_FALSE(cache->thumbnail(provider, 0, true).has_value());
    EXPECT_EQ(provider->subscriptions, 1);
    EXPECT_EQ(provider->askedSize, QSizeF(144, 90));
    EXPECT_FALSE(fileExists(provider->id(), 2));
    ASSERT_TRUE(cache->isCreating(provider->id()));

    provider->send(2);
    MainQueue::drain();
    // A second request while the creation runs starts nothing and deletes nothing.
    EXPECT_TRUE(cache->thumbnail(provider, 2, true).has_value());
    EXPECT_FALSE(cache->thumbnail(provider, 1, true).has_value());
    EXPECT_EQ(provider->subscriptions, 1);
    EXPECT_TRUE(fileExists(provider->id(), 2));

    provider->send(0);
    provider->send(1);
    provider->stream.onCompleted();
    MainQueue::drain();

    EXPECT_EQ(announced,
        (std::vector<ThumbnailCreated> { { provider->id(), 2 }, { provider->id(), 0 }, { provider->id(), 1 } }));
    EXPECT_FALSE(cache->isCreating(provider->id()));
    for (std::int64_t index = 0; index < 3; ++index) {
        const auto image = cache->cachedThumbnail(provider->id(), index);
        ASSERT_TRUE(image.has_value()) << index;
        EXPECT_EQ(image->pixelColor(0, 0), FakeThumbnailProvider::image(index).pixelColor(0, 0));
        EXPECT_TRUE(fileExists(provider->id(), index));
    }
}

TEST_F(ThumbnailCacheTest, IndexIsWrappedByTheCountKeepingItsSign)
{
    const auto provider = std::make_shared<FakeThumbnailProvider>(5);
    cache->createThumbnails(provider);
    provider->send(2);
    provider->stream.onCompleted();
    MainQueue::drain();

    struct Case {
        std::int64_t index;
        bool found;
    };
    for (const Case& c : { Case { 2, true }, Case { 7, true }, Case { 12, true }, Case { 3, false }, Case { -1, false } }) {
        EXPECT_EQ(cache->thumbnail(provider, c.index, false).has_value(), c.found) << c.index;
    }
    // The unwrapped look-up finds only the index as stored.
    EXPECT_FALSE(cache->cachedThumbnail(provider->id(), 7).has_value());
    // A negative index never exists, so asking starts a creation.
    provider->stream = {};
    EXPECT_FALSE(cache->thumbnail(provider, -1, true).has_value());
    EXPECT_EQ(provider->subscriptions, 2);
}

TEST_F(ThumbnailCacheTest, AReplacementStopsTheCreationUnderWayFromTheElementBefore)
{
    const auto before = std::make_shared<FakeThumbnailProvider>(1);
    const auto after = std::make_shared<FakeThumbnailProvider>(1, before->id());
    cache->createThumbnails(before);
    // A plain creation waits for the one under way; a replacement does not.
    cache->createThumbnails(after);
    EXPECT_EQ(after->subscriptions, 0);
    cache->replaceThumbnails(after);
    EXPECT_EQ(after->subscriptions, 1);

    // What the element before still sends is dropped, and its end does not end the replacement.
    before->stream.onNext(model::IndexedThumbnail { 0, FakeThumbnailProvider::image(5) });
    before->stream.onCompleted();
    MainQueue::drain();
    EXPECT_TRUE(cache->isCreating(after->id()));
    EXPECT_FALSE(cache->cachedThumbnail(after->id(), 0).has_value());
    after->send(0);
    after->stream.onCompleted();
    MainQueue::drain();
    EXPECT_FALSE(cache->isCreating(after->id()));
    const auto image = cache->cachedThumbnail(after->id(), 0);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixelColor(0, 0), FakeThumbnailProvider::image(0).pixelColor(0, 0));
}

TEST_F(ThumbnailCacheTest, FailedCreationKeepsWhatArrivedAndIsRetriedOnTheNextRequest)
{
    const auto provider = std::make_shared<FakeThumbnailProvider>(2);
    cache->createThumbnails(provider);
    provider->send(0);
    provider->stream.onError(std::make_exception_ptr(std::runtime_error("decoder failed")));
    MainQueue::drain();

    EXPECT_FALSE(cache->isCreating(provider->id()));
    EXPECT_TRUE(cache->thumbnail(provider, 0, true).has_value());
    EXPECT_EQ(provider->subscriptions, 1);

    provider->stream = {};
    EXPECT_FALSE(cache->thumbnail(provider, 1, true).has_value());
    EXPECT_EQ(provider->subscriptions, 2);
    provider->send(0);
    provider->send(1);
    provider->stream.onCompleted();
    MainQueue::drain();
    EXPECT_TRUE(cache->thumbnail(provider, 1, false).has_value());
    EXPECT_EQ(announced.size(), 3U);
}

TEST_F(ThumbnailCacheTest, ClearStopsCreationsAndEmptiesMemoryButKeepsFiles)
{
    const auto provider = std::make_shared<FakeThumbnailProvider>(2);
    cache->createThumbnails(provider);
    provider->send(0);
    MainQueue::drain();
    cache->clear();
    provider->send(1);
    MainQueue::drain();

    EXPECT_FALSE(cache->isCreating(provider->id()));
    EXPECT_EQ(announced.size(), 1U);
    EXPECT_FALSE(cache->cachedThumbnail(provider->id(), 1).has_value());
    // Found again from its file, which survived.
    ASSERT_TRUE(fileExists(provider->id(), 0));
    EXPECT_TRUE(cache->cachedThumbnail(provider->id(), 0).has_value());
}

TEST_F(ThumbnailCacheTest, MemoryHitsNeverReadTheDiskAndDiskHitsAreNotKeptInMemory)
{
    const auto stored = std::make_shared<FakeThumbnailProvider>(1);
    cache->createThumbnails(stored);
    stored->send(0);
    MainQueue::drain();
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(thumbnailKey(stored->id(), 0))));
    EXPECT_TRUE(cache->cachedThumbnail(stored->id(), 0).has_value());

    // A file left by an earlier run: found each time by reading it, gone once the file is.
    const QUuid earlier = QUuid::createUuid();
    ASSERT_TRUE(thumbnail_cache::ThumbnailFiles(folder).write(thumbnailKey(earlier, 0), FakeThumbnailProvider::image(1)));
    EXPECT_TRUE(cache->cachedThumbnail(earlier, 0).has_value());
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(thumbnailKey(earlier, 0))));
    EXPECT_FALSE(cache->cachedThumbnail(earlier, 0).has_value());
}

TEST_F(ThumbnailCacheTest, ProviderWithoutThumbnailsIsAMissThatStartsNothing)
{
    const auto provider = std::make_shared<FakeThumbnailProvider>(0);
    EXPECT_FALSE(cache->thumbnail(provider, 0, true).has_value());
    EXPECT_EQ(provider->subscriptions, 0);
    EXPECT_FALSE(cache->isCreating(provider->id()));
}

TEST(ThumbnailCacheWithoutCaches, KeepsThumbnailsInMemoryAndWritesNothingBesideTheProgram)
{
    QTemporaryDir workingDirectory;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingDirectory.path()));
    const auto cache = ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
    int announcements = 0;
    const auto subscription = cache->thumbnailCreated().subscribe([&](const ThumbnailCreated&) { ++announcements; });
    const auto provider = std::make_shared<FakeThumbnailProvider>(1);

    EXPECT_FALSE(cache->thumbnail(provider, 0, true).has_value());
    provider->send(0);
    provider->stream.onCompleted();
    MainQueue::drain();

    EXPECT_EQ(announcements, 1);
    EXPECT_TRUE(cache->thumbnail(provider, 0, false).has_value());
    EXPECT_TRUE(QDir(workingDirectory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    subscription.dispose();
    QDir::setCurrent(previous);
}

} // namespace
