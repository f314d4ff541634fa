#include <platform/photos/CachingImageManager.hpp>

#include "MediaTestClips.hpp"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace platform::photos;

const QString exifSamples = QStringLiteral(PLUMO_EXIF_SAMPLES);

// Collects one result handed over from the manager's threads.
struct Outcome {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    std::optional<QImage> image;
    std::optional<QString> file;
    RequestResultInfo info;

    ImageResultHandler imageHandler()
    {
        return [this](std::optional<QImage> result, const RequestResultInfo& resultInfo) {
            const std::lock_guard lock(mutex);
            image = std::move(result);
            info = resultInfo;
            done = true;
            arrived.notify_all();
        };
    }
    VideoResultHandler videoHandler()
    {
        return [this](std::optional<QString> result, const RequestResultInfo& resultInfo) {
            const std::lock_guard lock(mutex);
            file = std::move(result);
            info = resultInfo;
            done = true;
            arrived.notify_all();
        };
    }
    bool wait()
    {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(60), [this] { return done; });
    }
};

PhotoAsset imageAsset(const QString& path)
{
    return PhotoAsset { path, MediaType::image, QImageReader(path).size(), {}, path };
}

TEST(CachingImageManagerTest, SizesFillOrFitTheTargetExactly)
{
    struct Case {
        QSize image;
        QSize target;
        ContentMode mode;
        QSize expected;
    };
    const Case cases[] {
        { { 1920, 1080 }, { 180, 180 }, ContentMode::aspectFill, { 320, 180 } },
        { { 1080, 1920 }, { 180, 180 }, ContentMode::aspectFill, { 180, 320 } },
        { { 1920, 1080 }, { 180, 180 }, ContentMode::aspectFit, { 180, 101 } },
        { { 100, 50 }, { 400, 400 }, ContentMode::aspectFill, { 100, 50 } },
        { { 10000, 1 }, { 90, 90 }, ContentMode::aspectFit, { 90, 1 } },
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(scaledImageSize(testCase.image, testCase.target, testCase.mode), testCase.expected)
            << testCase.image.width() << "x" << testCase.image.height();
    }
}

TEST(CachingImageManagerTest, CameraPhotosComeUprightByTheirOrientation)
{
    if (!QDir(exifSamples).exists()) {
        GTEST_SKIP() << "scripts/fetch-exif-samples has not fetched the samples";
    }
    struct Case {
        const char* name;
        bool quarterTurn;
    };
    const Case cases[] { { "right.jpg", true }, { "down-mirrored.jpg", false }, { "sony-alpha-6000.jpg", false },
        { "short-ascii-II.jpg", false }, { "short-ascii-MM.jpg", false }, { "evil1.jpg", false } };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString path = QDir(exifSamples).filePath(QString::fromLatin1(testCase.name));
        const QSize stored = QImageReader(path).size();
        const QSize upright = testCase.quarterTurn ? stored.transposed() : stored;
        const std::optional<QImage> full = decodeImage(path, std::nullopt, ContentMode::aspectFill);
        ASSERT_TRUE(full.has_value());
        EXPECT_EQ(full->size(), upright);
        const std::optional<QImage> thumbnail = decodeImage(path, QSize(64, 64), ContentMode::aspectFill);
        ASSERT_TRUE(thumbnail.has_value());
        EXPECT_EQ(thumbnail->size(), scaledImageSize(upright, QSize(64, 64), ContentMode::aspectFill));
    }
}

TEST(CachingImageManagerTest, FullRequestsReportProgressAndCancelledOnesSayCancelled)
{
    QTemporaryDir folder;
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = folder.filePath(QStringLiteral("big.bmp"));
    ASSERT_TRUE(image.save(path));
    CachingImageManager manager;

    Outcome full;
    std::vector<double> fractions;
    ImageRequestOptions options;
    options.progressHandler = [&fractions](double fraction, bool&) { fractions.push_back(fraction); };
    const ImageRequestId first = manager.requestImage(
        imageAsset(path), std::nullopt, ContentMode::aspectFit, options, full.imageHandler());
    ASSERT_TRUE(full.wait());
    EXPECT_EQ(full.info.requestId, first);
    ASSERT_TRUE(full.image.has_value());
    EXPECT_EQ(full.image->size(), QSize(800, 600));
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    Outcome stopped;
    options.progressHandler = [](double, bool& stop) { stop = true; };
    const ImageRequestId second = manager.requestImage(
        imageAsset(path), std::nullopt, ContentMode::aspectFit, options, stopped.imageHandler());
    EXPECT_GT(second, first) << "every request has a new id";
    ASSERT_TRUE(stopped.wait());
    EXPECT_TRUE(stopped.info.cancelled);
    EXPECT_FALSE(stopped.image.has_value());
}

TEST(CachingImageManagerTest, FailuresAndMoviesAnswerOnce)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    CachingImageManager manager;

    Outcome failed;
    manager.requestImage(imageAsset(broken), QSize(90, 90), ContentMode::aspectFill, {}, failed.imageHandler());
    ASSERT_TRUE(failed.wait());
    EXPECT_FALSE(failed.image.has_value());
    EXPECT_FALSE(failed.info.error.isEmpty());
    EXPECT_FALSE(failed.info.cancelled);

    Outcome movie;
    manager.requestVideo(PhotoAsset { broken, MediaType::video, {}, {}, broken }, {}, movie.videoHandler());
    ASSERT_TRUE(movie.wait());
    EXPECT_EQ(movie.file, broken);
}

TEST(CachingImageManagerTest, CachedImagesServeLaterRequests)
{
    QTemporaryDir folder;
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = folder.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(image.save(path));
    CachingImageManager manager;
    manager.startCachingImages({ imageAsset(path) }, QSize(90, 90), ContentMode::aspectFill);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (manager.cachedImageCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(manager.cachedImageCount(), 1U);
    ASSERT_TRUE(QFile::remove(path));
    Outcome served;
    manager.requestImage(imageAsset(path), QSize(90, 90), ContentMode::aspectFill, {}, served.imageHandler());
    ASSERT_TRUE(served.wait());
    ASSERT_TRUE(served.image.has_value()) << "the cached image answers without the file";
    EXPECT_EQ(served.image->size(), QSize(180, 90));
    manager.stopCachingImagesForAllAssets();
    EXPECT_EQ(manager.cachedImageCount(), 0U);
}

} // namespace

namespace {

TEST(CachingImageManagerTest, MovieThumbnailsAreUprightFirstFrames)
{
    QTemporaryDir folder;
    const std::filesystem::path plain = media_test::writeClip(folder.filePath(QStringLiteral("plain.mov")).toStdString(), {});
    const std::filesystem::path turned = media_test::transcode(plain, folder.filePath(QStringLiteral("turned.mov")).toStdString(),
        { "-c", "copy", "-metadata:s:v:0", "rotate=90" });
    struct Case {
        std::filesystem::path path;
        QSize expected;
    };
    for (const Case& testCase : { Case { plain, { 64, 48 } }, Case { turned, { 48, 64 } } }) {
        SCOPED_TRACE(testCase.path.string());
        const std::optional<QImage> thumbnail
            = decodeVideoFrame(QString::fromStdString(testCase.path.string()), QSize(90, 90), ContentMode::aspectFill);
        ASSERT_TRUE(thumbnail.has_value());
        EXPECT_EQ(thumbnail->size(), testCase.expected) << "never enlarged, turned upright";
        EXPECT_EQ(media_test::frameIndexOf(thumbnail->pixelColor(thumbnail->width() / 2, thumbnail->height() / 2)), 0);
    }
}

} // namespace
