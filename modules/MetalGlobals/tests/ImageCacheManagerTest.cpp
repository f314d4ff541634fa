#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace metal_globals;

namespace {

class ImageCacheManagerTest : public ::testing::Test {
protected:
    QTemporaryDir caches;
    ImageCacheManager manager { caches.path(), MetalGlobals::shared().device() };
    const QUuid id = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8695-a4b3c2d1e0f9}"));

    QString file(const QString& suffix) const
    {
        const QString name = QStringLiteral("0F1E2D3C-4B5A-6978-8695-A4B3C2D1E0F9") + suffix;
        return caches.path() + QStringLiteral("/Images/") + name;
    }

    static QImage image(int width, int height, QColor colour = Qt::red)
    {
        QImage result(width, height, QImage::Format_ARGB32);
        result.fill(colour);
        return result;
    }

    std::shared_ptr<platform::gpu::Texture> oneComponentTexture(int width, int height)
    {
        platform::gpu::TextureDescriptor descriptor;
        descriptor.pixelFormat = platform::gpu::PixelFormat::r8Unorm;
        descriptor.width = width;
        descriptor.height = height;
        auto texture = MetalGlobals::shared().device()->makeTexture(descriptor);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i);
        }
        texture->replaceRegion(bytes.data(), width);
        return texture;
    }

    static ImageCacheError errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const ImageCacheException& error) {
            return error.code();
        }
        ADD_FAILURE() << "no error";
        return ImageCacheError::nilSelf;
    }
};

} // namespace

TEST(ImageCacheSizeTest, SidesAreMultiplesOf256Between256And2048)
{
    const std::pair<double, std::int64_t> cases[] = { { 100, 256 }, { 256, 256 }, { 257, 512 }, { 1000, 1024 },
        { 1025, 1280 }, { 3000, 2048 }, { 0, 256 }, { 2048, 2048 } };
    for (const auto& [points, side] : cases) {
        EXPECT_EQ(ImageCacheManager::fullResolutionSide(points), side) << points;
    }
}

TEST_F(ImageCacheManagerTest, SmallImageGivesFullResolutionAndOriginalFiles)
{
    manager.cacheImage(id, image(100, 100));
    EXPECT_EQ(QFileInfo(file("_256_256")).size(), 262144);
    EXPECT_FALSE(QFileInfo::exists(file("_512_512")));
    EXPECT_TRUE(QFileInfo::exists(file("_ORIGINAL")));
    EXPECT_EQ(manager.originalFileURL(id), file("_ORIGINAL"));
    EXPECT_TRUE(manager.isCached(id));

    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(file("_256_256")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_TRUE(QDir(caches.path() + "/Images").entryList({ "*partial*" }, QDir::Files).isEmpty());

    const LoadedTexture loaded = manager.pixelBuffer(id, CachedImageType::lowRes);
    EXPECT_EQ(loaded.type, CachedImageType::fullRes);
    EXPECT_EQ(loaded.view->texture()->width(), 256);
    EXPECT_EQ(loaded.view->texture()->pixelFormat(), platform::gpu::PixelFormat::rgba8Unorm);
    EXPECT_TRUE(platform::testing::pixelMatches(loaded.view->texture()->toImage(), 128, 128, QColor(255, 0, 0), 0));
}

TEST_F(ImageCacheManagerTest, LargeImagesAlsoGetALowResolutionFile)
{
    struct Case {
        int width;
        int height;
        const char* fullSuffix;
        bool lowRes;
    };
    const Case cases[]
        = { { 3000, 1000, "_2048_1024", true }, { 768, 4000, "_768_2048", false }, { 1025, 1023, "_1280_1024", true } };
    for (const Case& c : cases) {
        manager.cacheImage(id, image(c.width, c.height));
        EXPECT_TRUE(QFileInfo::exists(file(c.fullSuffix))) << c.fullSuffix;
        EXPECT_EQ(QFileInfo::exists(file("_512_512")), c.lowRes) << c.fullSuffix;
        const LoadedTexture low = manager.pixelBuffer(id, CachedImageType::lowRes);
        EXPECT_EQ(low.type, c.lowRes ? CachedImageType::lowRes : CachedImageType::fullRes);
    }
    // The sizes cached before are gone; only the last set's files remain.
    EXPECT_FALSE(QFileInfo::exists(file("_2048_1024")));
    EXPECT_FALSE(QFileInfo::exists(file("_768_2048")));
}

TEST_F(ImageCacheManagerTest, FailedCachingLeavesNothingLoadable)
{
    manager.cacheImage(id, image(100, 100));
    EXPECT_EQ(errorOf([&] { manager.cacheImage(id, QImage()); }), ImageCacheError::nilCGImage);
    EXPECT_FALSE(manager.isCached(id));
    EXPECT_EQ(errorOf([&] { manager.pixelBuffer(id, CachedImageType::fullRes); }), ImageCacheError::entryNotFound);
    EXPECT_EQ(errorOf([&] { (void)manager.originalFileURL(id); }), ImageCacheError::entryNotFound);
}

TEST_F(ImageCacheManagerTest, FileDeletedBehindTheManagerIsNotCached)
{
    manager.cacheImage(id, image(100, 100));
    ASSERT_TRUE(QFile::remove(file("_256_256")));
    EXPECT_FALSE(manager.isCached(id));
    EXPECT_EQ(errorOf([&] { manager.pixelBuffer(id, CachedImageType::fullRes); }), ImageCacheError::fileOpenError);
}

TEST_F(ImageCacheManagerTest, TextTexturesRoundTripAndCountAsCached)
{
    const auto texture = oneComponentTexture(10, 3); // rows of 10 bytes
    manager.cacheTexture(id, *texture);
    EXPECT_EQ(QFileInfo(file("")).size(), 30);
    EXPECT_TRUE(manager.isCached(id));
    const auto loaded = manager.oneComponentPixelBuffer(id);
    std::vector<std::uint8_t> bytes(30);
    loaded->texture()->getBytes(bytes.data(), 10);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], i);
    }
    EXPECT_EQ(errorOf([&] { manager.pixelBuffer(id, CachedImageType::fullRes); }), ImageCacheError::entryNotFound);
}

TEST_F(ImageCacheManagerTest, AsynchronousLoadsSettleOnTheMainQueue)
{
    manager.cacheImage(id, image(300, 200, Qt::blue));
    std::optional<LoadedTexture> loaded;
    manager.loadTexture(id, CachedImageType::fullRes).then([&](LoadedTexture texture) { loaded = texture; });
    std::optional<ImageCacheError> failure;
    manager.loadOneComponentTexture(id).catchError<ImageCacheException>(
        [&](const ImageCacheException& error) { failure = error.code(); });
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return loaded && failure; }, std::chrono::seconds(20)));
    EXPECT_EQ(loaded->view->texture()->width(), 512);
    EXPECT_EQ(loaded->view->texture()->height(), 256);
    EXPECT_EQ(*failure, ImageCacheError::entryNotFound);
}

TEST_F(ImageCacheManagerTest, PruningKeepsListedIdsAndDeletesTheRest)
{
    const QUuid other = QUuid::createUuid();
    manager.cacheImage(id, image(100, 100));
    manager.cacheImage(other, image(100, 100));
    manager.removeEntries({ id, other, QUuid::createUuid() });
    EXPECT_TRUE(manager.isCached(id));
    EXPECT_TRUE(manager.isCached(other));
    manager.removeEntries({ other });
    EXPECT_FALSE(manager.isCached(id));
    EXPECT_FALSE(QFileInfo::exists(file("_256_256")));
    EXPECT_FALSE(QFileInfo::exists(file("_ORIGINAL")));
    manager.removeEntries({});
    EXPECT_FALSE(manager.isCached(other));
    EXPECT_TRUE(QDir(caches.path() + "/Images").entryList(QDir::Files).isEmpty());
}

TEST(ImageCacheWithoutFolderTest, WritesFailInsteadOfLandingInTheWorkingDirectory)
{
    ImageCacheManager manager(std::nullopt, MetalGlobals::shared().device());
    const QStringList before = QDir::current().entryList(QDir::Files);
    try {
        manager.cacheImage(QUuid::createUuid(), QImage(10, 10, QImage::Format_ARGB32));
        FAIL() << "cached without a folder";
    } catch (const ImageCacheException& error) {
        EXPECT_EQ(error.code(), ImageCacheError::noCacheDirectory);
    }
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);
}

TEST_F(ImageCacheManagerTest, ReadersKeepTheirFileWhileTheIdIsCachedAgain)
{
    manager.cacheImage(id, image(100, 100, Qt::red));
    const LoadedTexture first = manager.pixelBuffer(id, CachedImageType::fullRes);
    manager.cacheImage(id, image(600, 100, Qt::green));
    const LoadedTexture second = manager.pixelBuffer(id, CachedImageType::fullRes);
    EXPECT_EQ(first.view->texture()->width(), 256);
    EXPECT_EQ(second.view->texture()->width(), 768);
    EXPECT_TRUE(platform::testing::pixelMatches(second.view->texture()->toImage(), 5, 5, QColor(0, 255, 0), 0));
}
