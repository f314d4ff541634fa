// A video layer exported under another layer, or keyed over one: its samples reach the movie as they were decoded
// (colours outside the RGB gamut included) wherever it shows as it is, in its own matrix, and the layers above and
// beneath are blended with them.
#include "MediaTestClips.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/OfflineMovieWriter.hpp>

#include <Common/ChromaFilter.hpp>

#include <Worker/ImageElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/RenderingModel.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/SequentialYuvReader.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;
using platform::media::YuvMatrix;
using record::testing::FixedVideo;

constexpr int width = 160;
constexpr int height = 90;
constexpr int frames = 30;
constexpr std::int64_t ticks = 60; // one second

class Placed final : public model::RenderingModel {
public:
    explicit Placed(QTransform placement)
        : placement_(placement)
    {
    }
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return ticks; }
    [[nodiscard]] QTransform transform(double) const override { return placement_; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double tick) const override
    {
        if (tick < 0 || tick > static_cast<double>(ticks)) {
            return std::nullopt;
        }
        return std::pair { placement_, 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    QTransform placement_;
};

// Pure green in video range, which the key below takes out.
std::array<int, 3> pureGreen(YuvMatrix matrix)
{
    return matrix == YuvMatrix::bt709 ? std::array { 173, 42, 26 } : std::array { 145, 54, 34 };
}

// One second of planes no RGB picture has: a luma ramp that moves under saturated chroma, pure green from column
// `greenFrom` on. Written losslessly.
std::filesystem::path writeClip(const std::filesystem::path& path, YuvMatrix matrix, int greenFrom = width)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = QSize(width, height);
    settings.crf = 0;
    settings.preset = "ultrafast";
    settings.matrix = matrix;
    platform::media::MovieWriter writer(settings);
    std::vector<std::byte> luma(width * height);
    std::vector<std::byte> blue(width * height / 4);
    std::vector<std::byte> red(width * height / 4);
    for (int frame = 0; frame < frames; ++frame) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool green = x >= greenFrom;
                luma[y * width + x] = std::byte(
                    static_cast<std::uint8_t>(green ? pureGreen(matrix)[0] : 20 + (x + y + frame * 3) % 200));
                if (x % 2 == 0 && y % 2 == 0) {
                    const std::size_t at = static_cast<std::size_t>(y / 2 * width / 2 + x / 2);
                    blue[at] = std::byte(
                        static_cast<std::uint8_t>(green ? pureGreen(matrix)[1] : 16 + (x * 7 + frame) % 24));
                    red[at] = std::byte(static_cast<std::uint8_t>(green ? pureGreen(matrix)[2] : 230 - (y * 5) % 20));
                }
            }
        }
        platform::media::YuvPlanes planes;
        planes.size = settings.size;
        planes.data = { luma.data(), blue.data(), red.data() };
        planes.bytesPerRow = { width, width / 2, width / 2 };
        planes.matrix = matrix;
        EXPECT_TRUE(writer.appendYuvVideoFrameRetrying(planes, frame / 30.0, 1000));
    }
    return writer.finish();
}

class BlueImage final : public worker::StoredImageSource {
public:
    Promise<QImage> loadImage(const model::ImageElement&) override
    {
        QImage image(width / 2, height, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return Promise<QImage>::resolved(image);
    }
};

// The clip over the whole movie and a blue picture over its right half: above the clip, or beneath it with the
// clip keyed (green taken out).
model::Composition composition(const worker::WorkerServices& services, bool keyedOverPicture)
{
    const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, width, height), ticks, {});
    const model::ImageElement image(QUuid::createUuid(), QRectF(0, 0, width / 2, height));
    const auto key = keyedOverPicture
        ? std::optional(common::ChromaFilter(true, QColor(0, 255, 0), 0.2F, 0.1F))
        : std::nullopt;
    const int clipOrder = keyedOverPicture ? 1 : 0;
    auto clip = model::ComposedElement(1, key, std::nullopt, video, QUuid::createUuid(), false, clipOrder, nullptr,
        nullptr, std::make_shared<Placed>(QTransform()), 0, std::nullopt, 0,
        worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
    auto picture = model::ComposedElement(1, std::nullopt, std::nullopt, image, QUuid::createUuid(), false,
        1 - clipOrder, nullptr, nullptr, std::make_shared<Placed>(QTransform::fromTranslate(width / 4.0, 0)), 0,
        std::nullopt, 0, worker::ImageElementWorker::create(QUuid::createUuid(), image, services));
    const QRectF canvas(-width / 2.0, -height / 2.0, width, height);
    if (keyedOverPicture) {
        return model::Composition(canvas, { picture, clip }, QUuid::createUuid());
    }
    return model::Composition(canvas, { clip, picture }, QUuid::createUuid());
}

int sample(const platform::media::YuvPicture& picture, int plane, int x, int y)
{
    const auto index = static_cast<std::size_t>(plane);
    return static_cast<int>(picture.planes.data.at(index)[y * picture.planes.bytesPerRow.at(index) + x]);
}

TEST(PassThroughExportTest, AVideoKeepsItsSamplesWhereItShowsAsItIs)
{
    const struct {
        const char* name;
        YuvMatrix matrix;
        bool keyedOverPicture;
    } cases[] = {
        { "BT.709, nothing changes it, picture above", YuvMatrix::bt709, false },
        { "BT.601, nothing changes it, picture above", YuvMatrix::bt601, false },
        { "BT.709, keyed over the picture", YuvMatrix::bt709, true },
        { "BT.601, keyed over the picture", YuvMatrix::bt601, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const YuvMatrix matrix = c.matrix;
        media_test::ScratchFolder folder;
        // Keyed, the clip is green over its right quarter, where the picture beneath shows.
        const int kept = c.keyedOverPicture ? width * 3 / 4 : width / 2;
        const auto clip = writeClip(folder.file("clip.mov"), matrix, c.keyedOverPicture ? kept : width);
        metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
        worker::WorkerServices services;
        services.imageCache = &cache;
        services.storedImages = std::make_shared<BlueImage>();
        services.storedVideos = std::make_shared<FixedVideo>(clip);
        record::OfflineMovieSettings settings;
        settings.outputPath = folder.file("export.mov");
        settings.size = QSize(width, height);
        settings.crf = 0;
        record::OfflineMovieWriter writer(
            composition(services, c.keyedOverPicture), settings, [clip](const model::VideoElement&) { return std::optional(clip); });
        bool done = false;
        std::optional<std::filesystem::path> written;
        writer.write(std::make_shared<common::Canceler>())
            .then([&](const std::filesystem::path& path) {
                written = path;
                done = true;
            })
            .catchError([&](std::exception_ptr) { done = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return done; }, std::chrono::minutes(5)));
        ASSERT_TRUE(written);

        platform::media::SequentialYuvReader source(clip);
        platform::media::SequentialYuvReader exported(*written);
        // Pure blue in video range: Y 32, Cb 240, Cr 118 in BT.709; Y 41, Cb 240, Cr 110 in BT.601.
        const std::array<int, 3> blue = matrix == YuvMatrix::bt709 ? std::array { 32, 240, 118 } : std::array { 41, 240, 110 };
        for (const int frame : { 0, 13, frames - 1 }) {
            const double time = frame / 30.0 + 0.001;
            const auto expected = source.picture(time);
            const auto actual = exported.picture(time);
            ASSERT_TRUE(expected && actual) << frame;
            EXPECT_EQ(actual->planes.matrix, matrix);
            int differing = 0;
            // Short of the key's soft edge, where the clip's chroma samples meet the green.
            const int exactColumns = c.keyedOverPicture ? kept - 4 : kept;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < exactColumns; ++x) {
                    differing += sample(*actual, 0, x, y) != sample(*expected, 0, x, y) ? 1 : 0;
                    if (x % 2 == 0 && y % 2 == 0) {
                        for (const int plane : { 1, 2 }) {
                            differing += sample(*actual, plane, x / 2, y / 2) != sample(*expected, plane, x / 2, y / 2) ? 1 : 0;
                        }
                    }
                }
            }
            EXPECT_EQ(differing, 0) << "frame " << frame;
            for (int plane = 0; plane < 3; ++plane) {
                const int x = plane == 0 ? width * 7 / 8 : width * 7 / 16;
                const int y = plane == 0 ? height / 2 : height / 4;
                EXPECT_NEAR(sample(*actual, plane, x, y), blue.at(static_cast<std::size_t>(plane)), 1)
                    << "frame " << frame << " plane " << plane;
            }
        }
    }
}

} // namespace
