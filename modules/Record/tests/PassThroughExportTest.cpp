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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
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
    explicit Placed(QTransform placement, float opacity = 1.0F)
        : placement_(placement)
        , opacity_(opacity)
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
        return std::pair { placement_, opacity_ };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    QTransform placement_;
    float opacity_;
};

using Samples = std::array<std::vector<std::byte>, 3>;

// Empty 4:2:0 planes of the test's size.
Samples planesOfTheSize()
{
    return { std::vector<std::byte>(width * height), std::vector<std::byte>(width * height / 4),
        std::vector<std::byte>(width * height / 4) };
}

// Appends frame `frame` (a thirtieth of a second each) of 4:2:0 planes of the test's size.
void appendFrame(platform::media::MovieWriter& writer, const Samples& samples, YuvMatrix matrix, int frame)
{
    platform::media::YuvPlanes planes;
    planes.size = QSize(width, height);
    planes.data = { samples[0].data(), samples[1].data(), samples[2].data() };
    planes.bytesPerRow = { width, width / 2, width / 2 };
    planes.matrix = matrix;
    EXPECT_TRUE(writer.appendYuvVideoFrameRetrying(planes, frame / 30.0, 1000));
}

// Pure green in video range, which the key below takes out.
std::array<int, 3> pureGreen(YuvMatrix matrix)
{
    return matrix == YuvMatrix::bt709 ? std::array { 173, 42, 26 } : std::array { 145, 54, 34 };
}

// A clip of the tests' size written losslessly.
platform::media::MovieWriterSettings losslessSettings(const std::filesystem::path& path, YuvMatrix matrix)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = QSize(width, height);
    settings.crf = 0;
    settings.preset = "ultrafast";
    settings.matrix = matrix;
    return settings;
}

// One second of planes no RGB picture has: a luma ramp that moves under saturated chroma, pure green from column
// `greenFrom` on. Written losslessly.
std::filesystem::path writeClip(const std::filesystem::path& path, YuvMatrix matrix, int greenFrom = width)
{
    platform::media::MovieWriter writer(losslessSettings(path, matrix));
    Samples samples = planesOfTheSize();
    auto& [luma, blue, red] = samples;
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
        appendFrame(writer, samples, matrix, frame);
    }
    return writer.finish();
}

// One second of a flat colour given in video-range samples, written losslessly; 4:4:4 when `fullChroma`.
std::filesystem::path writeFlatClip(
    const std::filesystem::path& path, YuvMatrix matrix, std::array<int, 3> colour, bool fullChroma = false)
{
    platform::media::MovieWriter writer(
        losslessSettings(fullChroma ? path.parent_path() / ("420-" + path.filename().string()) : path, matrix));
    Samples samples = planesOfTheSize();
    for (std::size_t plane = 0; plane < 3; ++plane) {
        std::fill(samples.at(plane).begin(), samples.at(plane).end(), std::byte(static_cast<std::uint8_t>(colour.at(plane))));
    }
    for (int frame = 0; frame < frames; ++frame) {
        appendFrame(writer, samples, matrix, frame);
    }
    const auto written = writer.finish();
    if (!fullChroma) {
        return written;
    }
    const std::string tag = matrix == YuvMatrix::bt709 ? "bt709" : "smpte170m";
    return media_test::transcode(written, path,
        { "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv444p", "-colorspace", tag,
            "-color_primaries", tag, "-color_trc", tag, "-color_range", "tv" });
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

// Clips by their layers' elements.
class ClipsByElement final : public worker::StoredVideoSource {
public:
    void add(const model::VideoElement& element, std::filesystem::path clip) { clips_[element.id()] = std::move(clip); }
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement& element) override
    {
        return Promise<std::filesystem::path>::resolved(clips_.at(element.id()));
    }
    [[nodiscard]] std::optional<std::filesystem::path> locate(const model::VideoElement& element) const
    {
        const auto found = clips_.find(element.id());
        return found == clips_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<QUuid, std::filesystem::path> clips_;
};

// A video layer over the whole movie, keyed when `key` is given, at `opacity`.
model::ComposedElement videoLayer(const worker::WorkerServices& services, ClipsByElement& clips,
    const std::filesystem::path& clip, std::optional<common::ChromaFilter> key, int order, float opacity = 1.0F)
{
    const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, width, height), ticks, {});
    clips.add(video, clip);
    return model::ComposedElement(1, std::move(key), std::nullopt, video, QUuid::createUuid(), false, order, nullptr,
        nullptr, std::make_shared<Placed>(QTransform(), opacity), 0, std::nullopt, 0,
        worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
}

const QRectF canvas(-width / 2.0, -height / 2.0, width, height);
const common::ChromaFilter greenKey(true, QColor(0, 255, 0), 0.2F, 0.1F);

// Writes `composition` as a lossless movie of the test's size; its path.
std::optional<std::filesystem::path> exported(const model::Composition& composition, const std::filesystem::path& path,
    const sequential_video_reader::VideoAssetLocator& locate)
{
    record::OfflineMovieSettings settings;
    settings.outputPath = path;
    settings.size = QSize(width, height);
    settings.crf = 0;
    record::OfflineMovieWriter writer(composition, settings, locate);
    bool done = false;
    std::optional<std::filesystem::path> written;
    writer.write(std::make_shared<common::Canceler>())
        .then([&](const std::filesystem::path& result) {
            written = result;
            done = true;
        })
        .catchError([&](std::exception_ptr) { done = true; });
    EXPECT_TRUE(MainQueue::runUntil([&] { return done; }, std::chrono::minutes(5)));
    return written;
}

int sample(const platform::media::YuvPicture& picture, int plane, int x, int y)
{
    const auto index = static_cast<std::size_t>(plane);
    return static_cast<int>(picture.planes.data.at(index)[y * picture.planes.bytesPerRow.at(index) + x]);
}

// One second of a BT.709 picture that goes from pure green on the left through the key's soft edge to orange on the
// right, brighter down the rows; made from RGB, so within its gamut. Written losslessly.
std::filesystem::path writeRampClip(const std::filesystem::path& path)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = QSize(width, height);
    settings.crf = 0;
    settings.preset = "ultrafast";
    platform::media::MovieWriter writer(settings);
    Samples samples = planesOfTheSize();
    auto& [luma, blue, red] = samples;
    const auto byte = [](double value) { return std::byte(static_cast<std::uint8_t>(std::lround(value))); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double along = static_cast<double>(x) / (width - 1);
            const double bright = 0.6 + 0.4 * y / (height - 1);
            const double r = along * bright;
            const double g = (1 - 0.5 * along) * bright;
            const double b = 0.1 * along * bright;
            const double lumaValue = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            luma[static_cast<std::size_t>(y * width + x)] = byte(16 + 219 * lumaValue);
            if (x % 2 == 0 && y % 2 == 0) {
                const auto at = static_cast<std::size_t>(y / 2 * width / 2 + x / 2);
                blue[at] = byte(128 + 224 * (b - lumaValue) / 1.8556);
                red[at] = byte(128 + 224 * (r - lumaValue) / 1.5748);
            }
        }
    }
    for (int frame = 0; frame < frames; ++frame) {
        appendFrame(writer, samples, YuvMatrix::bt709, frame);
    }
    return writer.finish();
}

TEST(PassThroughExportTest, AVideoKeepsItsSamplesWhereItShowsAsItIs)
{
    enum class Beneath {
        nothing, // the clip at the bottom, the picture above it
        picture, // keyed over the picture (drawn as a cut-out)
        clip, // keyed over a blue clip (keyed on the processor)
        clip444, // keyed over a blue 4:4:4 clip (made 4:2:0 and keyed on the processor)
    };
    const struct {
        const char* name;
        YuvMatrix matrix;
        Beneath beneath;
    } cases[] = {
        { "BT.709, nothing changes it, picture above", YuvMatrix::bt709, Beneath::nothing },
        { "BT.601, nothing changes it, picture above", YuvMatrix::bt601, Beneath::nothing },
        { "BT.709, keyed over the picture", YuvMatrix::bt709, Beneath::picture },
        { "BT.601, keyed over the picture", YuvMatrix::bt601, Beneath::picture },
        { "BT.709, keyed over a clip", YuvMatrix::bt709, Beneath::clip },
        { "BT.601, keyed over a clip", YuvMatrix::bt601, Beneath::clip },
        { "BT.709, keyed over a 4:4:4 clip", YuvMatrix::bt709, Beneath::clip444 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const YuvMatrix matrix = c.matrix;
        const bool keyed = c.beneath != Beneath::nothing;
        media_test::ScratchFolder folder;
        // Keyed, the clip is green over its right quarter, where the picture or clip beneath shows.
        const int kept = keyed ? width * 3 / 4 : width / 2;
        const auto clip = writeClip(folder.file("clip.mov"), matrix, keyed ? kept : width);
        // Pure blue in video range: Y 32, Cb 240, Cr 118 in BT.709; Y 41, Cb 240, Cr 110 in BT.601.
        const std::array<int, 3> blue = matrix == YuvMatrix::bt709 ? std::array { 32, 240, 118 } : std::array { 41, 240, 110 };
        metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
        worker::WorkerServices services;
        services.imageCache = &cache;
        services.storedImages = std::make_shared<BlueImage>();
        std::optional<std::filesystem::path> written;
        if (c.beneath == Beneath::clip || c.beneath == Beneath::clip444) {
            auto clips = std::make_shared<ClipsByElement>();
            services.storedVideos = clips;
            const auto below = writeFlatClip(folder.file("blue.mov"), matrix, blue, c.beneath == Beneath::clip444);
            const model::Composition layers(canvas,
                { videoLayer(services, *clips, below, std::nullopt, 0), videoLayer(services, *clips, clip, greenKey, 1) },
                QUuid::createUuid());
            written = exported(layers, folder.file("export.mov"),
                [clips](const model::VideoElement& element) { return clips->locate(element); });
        } else {
            services.storedVideos = std::make_shared<FixedVideo>(clip);
            written = exported(composition(services, keyed), folder.file("export.mov"),
                [clip](const model::VideoElement&) { return std::optional(clip); });
        }
        ASSERT_TRUE(written);

        platform::media::SequentialYuvReader source(clip);
        platform::media::SequentialYuvReader movie(*written);
        for (const int frame : { 0, 13, frames - 1 }) {
            const double time = frame / 30.0 + 0.001;
            const auto expected = source.picture(time);
            const auto actual = movie.picture(time);
            ASSERT_TRUE(expected && actual) << frame;
            EXPECT_EQ(actual->planes.matrix, matrix);
            int differing = 0;
            // Short of the key's soft edge, where the clip's chroma samples meet the green.
            const int exactColumns = keyed ? kept - 4 : kept;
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

// The same keyed clip over a clip, laid over it on the processor and drawn: drawn when its opacity is a hair under
// one, with the clip beneath drawn as well when that is 4:4:4 (whose 4:2:0 is made on the processor otherwise).
TEST(PassThroughExportTest, AKeyedClipLaidOverOnTheProcessorLooksAsWhenDrawn)
{
    const struct {
        const char* name;
        bool fullChroma;
    } cases[] = {
        { "over a 4:2:0 clip", false },
        { "over a 4:4:4 clip", true },
    };
    constexpr float drawnOpacity = 0.999F;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        media_test::ScratchFolder folder;
        const auto ramp = writeRampClip(folder.file("ramp.mov"));
        // A blue within the RGB gamut, which drawing would clip otherwise.
        const auto below = writeFlatClip(folder.file("below.mov"), YuvMatrix::bt709, { 85, 187, 112 }, c.fullChroma);
        std::array<std::optional<std::filesystem::path>, 2> movies;
        for (const bool drawn : { false, true }) {
            metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
            worker::WorkerServices services;
            services.imageCache = &cache;
            auto clips = std::make_shared<ClipsByElement>();
            services.storedVideos = clips;
            const float belowOpacity = drawn && c.fullChroma ? drawnOpacity : 1.0F;
            const model::Composition layers(canvas,
                { videoLayer(services, *clips, below, std::nullopt, 0, belowOpacity),
                    videoLayer(services, *clips, ramp, greenKey, 1, drawn ? drawnOpacity : 1.0F) },
                QUuid::createUuid());
            movies.at(drawn ? 1 : 0) = exported(layers, folder.file(drawn ? "drawn.mov" : "processor.mov"),
                [clips](const model::VideoElement& element) { return clips->locate(element); });
            ASSERT_TRUE(movies.at(drawn ? 1 : 0));
        }
        platform::media::SequentialYuvReader processor(*movies[0]);
        platform::media::SequentialYuvReader drawn(*movies[1]);
        for (const int frame : { 0, frames - 1 }) {
            const double time = frame / 30.0 + 0.001;
            const auto ours = processor.picture(time);
            const auto theirs = drawn.picture(time);
            ASSERT_TRUE(ours && theirs);
            for (int plane = 0; plane < 3; ++plane) {
                const int planeWidth = plane == 0 ? width : width / 2;
                const int planeHeight = plane == 0 ? height : height / 2;
                int largest = 0;
                double total = 0;
                for (int y = 0; y < planeHeight; ++y) {
                    for (int x = 0; x < planeWidth; ++x) {
                        const int difference = std::abs(sample(*ours, plane, x, y) - sample(*theirs, plane, x, y));
                        largest = std::max(largest, difference);
                        total += difference;
                    }
                }
                EXPECT_LE(total / (planeWidth * planeHeight), 1.0) << "frame " << frame << " plane " << plane;
                EXPECT_LE(largest, 12) << "frame " << frame << " plane " << plane;
            }
        }
    }
}

} // namespace
