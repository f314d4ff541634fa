// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/VideoThumbnails.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using platform::async::Promise;

constexpr int clipWidth = 64;
constexpr int clipHeight = 32;
// The marker square sits in the clip's top-left corner.
constexpr int markerSide = 16;

// The colour shown around each whole second of the clip.
const std::vector<QColor> secondColours { QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
    QColor(220, 220, 30) };

// Three seconds at 30 frames per second with a white marker in the top-left corner. Each colour spans half a second
// either side of its whole second, so a frame taken anywhere within the extraction's tolerance shows it.
std::filesystem::path writeColourPerSecondClip(const QString& folder)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = (folder + "/seconds.mov").toStdString();
    settings.size = QSize(clipWidth, clipHeight);
    settings.crf = 12;
    platform::media::MovieWriter writer(settings);
    for (int frame = 0; frame < 90; ++frame) {
        const QColor colour = secondColours.at(static_cast<std::size_t>((frame + 15) / 30));
        auto buffer
            = platform::gpu::PixelBuffer::create(clipWidth, clipHeight, platform::gpu::PixelBufferFormat::bgra32);
        for (int y = 0; y < clipHeight; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(
                buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
            for (int x = 0; x < clipWidth; ++x) {
                const QColor pixel = x < markerSide && y < markerSide ? QColor(Qt::white) : colour;
                row[4 * x] = static_cast<std::uint8_t>(pixel.blue());
                row[4 * x + 1] = static_cast<std::uint8_t>(pixel.green());
                row[4 * x + 2] = static_cast<std::uint8_t>(pixel.red());
                row[4 * x + 3] = 255;
            }
        }
        EXPECT_TRUE(writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400));
    }
    return writer.finish();
}

class MovieOnDisk final : public worker::StoredVideoSource {
public:
    explicit MovieOnDisk(std::filesystem::path moviePath)
        : path(std::move(moviePath))
    {
    }
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return Promise<std::filesystem::path>::resolved(path);
    }
    std::filesystem::path path;
};

// Colours survive the encoder within this per channel.
bool near(const QColor& actual, const QColor& expected)
{
    constexpr int tolerance = 40;
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

std::string describe(const QColor& colour)
{
    return std::to_string(colour.red()) + "," + std::to_string(colour.green()) + "," + std::to_string(colour.blue());
}

class VideoThumbnailsMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        store = std::make_shared<MovieOnDisk>(writeColourPerSecondClip(folder.path()));
    }

    [[nodiscard]] worker::VideoThumbnails provider(QTransform transform) const
    {
        return worker::VideoThumbnails(
            model::VideoElement(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight), 180, transform), store);
    }

    static std::map<std::int64_t, QImage> settled(const Promise<std::map<std::int64_t, QImage>>& promise)
    {
        platform::async::MainQueue::runUntil([&] { return !promise.isPending(); }, std::chrono::seconds(60));
        EXPECT_TRUE(promise.isFulfilled());
        std::map<std::int64_t, QImage> images;
        promise.then([&](const std::map<std::int64_t, QImage>& delivered) { images = delivered; });
        platform::async::MainQueue::runUntil([&] { return !images.empty(); }, std::chrono::seconds(10));
        return images;
    }

    QTemporaryDir folder;
    std::shared_ptr<MovieOnDisk> store;
};

TEST_F(VideoThumbnailsMovie, EachIndexShowsItsSecondUprightWithTheElementsTransform)
{
    struct Case {
        std::string name;
        QTransform transform;
        QSize size;
        // Where the marker lands, and a point well away from it.
        QPoint marker;
        QPoint body;
    };
    const std::vector<Case> cases {
        { "as recorded", QTransform(), QSize(clipWidth, clipHeight), QPoint(4, 4), QPoint(48, 24) },
        // A clip recorded on its side: turned a quarter clockwise, the top-left corner goes to the top right.
        { "turned a quarter", QTransform(0, 1, -1, 0, clipHeight, 0), QSize(clipHeight, clipWidth), QPoint(27, 4),
            QPoint(8, 48) },
    };
    for (const Case& c : cases) {
        const auto images
            = settled(provider(c.transform).thumbnails(std::vector<std::int64_t> { 2, 0, 1 }, QSizeF(64, 64)));
        ASSERT_EQ(images.size(), 3U) << c.name;
        for (const auto& [index, image] : images) {
            ASSERT_EQ(image.size(), c.size) << c.name << " #" << index;
            const QColor marker = image.pixelColor(c.marker);
            const QColor body = image.pixelColor(c.body);
            EXPECT_TRUE(near(marker, Qt::white)) << c.name << " #" << index << " marker " << describe(marker);
            EXPECT_TRUE(near(body, secondColours.at(static_cast<std::size_t>(index))))
                << c.name << " #" << index << " body " << describe(body);
        }
    }
}

TEST_F(VideoThumbnailsMovie, StripDeliversEverySecondAndCompletes)
{
    std::map<std::int64_t, QColor> delivered;
    bool completed = false;
    bool failed = false;
    auto subscription = provider(QTransform())
                            .thumbnails(QSizeF(64, 64))
                            .subscribe(
                                [&](const model::IndexedThumbnail& thumbnail) {
                                    delivered[thumbnail.index] = thumbnail.image.pixelColor(48, 24);
                                },
                                [&](std::exception_ptr) { failed = true; }, [&] { completed = true; });
    platform::async::MainQueue::runUntil([&] { return completed || failed; }, std::chrono::seconds(60));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(failed);
    for (std::int64_t index = 0; index < 3; ++index) {
        ASSERT_TRUE(delivered.contains(index)) << index;
        EXPECT_TRUE(near(delivered[index], secondColours.at(static_cast<std::size_t>(index))))
            << index << " " << describe(delivered[index]);
    }
}

} // namespace
