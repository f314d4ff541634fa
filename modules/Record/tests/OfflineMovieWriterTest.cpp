// The offline writer end to end: a keyed video layer with sound over an image, written as H.264 and as ProRes
// 4444, then read back.
#include "MediaTestClips.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/OfflineMovieWriter.hpp>
#include <Record/RecordErrors.hpp>

#include <Worker/ImageElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/RenderingModel.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/AssetProbe.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;
using record::testing::FixedVideo;

constexpr std::chrono::minutes patience { 5 };
constexpr int clipWidth = 160;
constexpr int clipHeight = 90;
const common::ChromaFilter greenKey(true, QColor(0, 255, 0), 0.2F, 0.1F);

class Still final : public model::RenderingModel {
public:
    explicit Still(std::int64_t ticks)
        : ticks_(ticks)
    {
    }
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return ticks_; }
    [[nodiscard]] QTransform transform(double) const override { return {}; }
    // Shown from its first tick until its duration has passed.
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double tick) const override
    {
        if (tick < 0 || tick >= static_cast<double>(ticks_)) {
            return std::nullopt;
        }
        return std::pair { QTransform(), 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    std::int64_t ticks_;
};

// Three seconds of a red square in the top left of a green screen, with a 440 Hz tone.
std::filesystem::path writeGreenScreenClip(const QString& folder)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = (folder + "/greenscreen.mov").toStdString();
    settings.size = QSize(clipWidth, clipHeight);
    settings.crf = 12;
    settings.audio = platform::media::AudioTrackSettings {};
    platform::media::MovieWriter writer(settings);
    for (int frame = 0; frame < 90; ++frame) {
        auto buffer = platform::gpu::PixelBuffer::create(clipWidth, clipHeight, platform::gpu::PixelBufferFormat::bgra32);
        for (int y = 0; y < clipHeight; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
            for (int x = 0; x < clipWidth; ++x) {
                const bool subject = x >= 20 && x < 60 && y >= 10 && y < 40;
                row[4 * x] = 0;
                row[4 * x + 1] = subject ? 0 : 255;
                row[4 * x + 2] = subject ? 255 : 0;
                row[4 * x + 3] = 255;
            }
        }
        EXPECT_TRUE(writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400));
    }
    media_test::appendStereoTone(writer, 3, 440, 0.3);
    return writer.finish();
}

class BlueImage final : public worker::StoredImageSource {
public:
    Promise<QImage> loadImage(const model::ImageElement&) override
    {
        QImage image(clipWidth, clipHeight, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return Promise<QImage>::resolved(image);
    }
};

class OfflineMovieWriterTest : public ::testing::Test {
protected:
    OfflineMovieWriterTest()
    {
        clip = writeGreenScreenClip(folder.path());
        services.imageCache = &cache;
        services.storedImages = std::make_shared<BlueImage>();
        services.storedVideos = std::make_shared<FixedVideo>(clip);
    }

    model::Composition composition()
    {
        const QRectF frame(-clipWidth / 2.0, -clipHeight / 2.0, clipWidth, clipHeight);
        const model::ImageElement image(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight));
        const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight), 180, {});
        auto background = model::ComposedElement(1, std::nullopt, std::nullopt, image, QUuid::createUuid(), false, 0,
            nullptr, nullptr, std::make_shared<Still>(180), 0, std::nullopt, 0,
            worker::ImageElementWorker::create(QUuid::createUuid(), image, services));
        auto keyed = model::ComposedElement(1, greenKey, std::nullopt, video, QUuid::createUuid(), false, 1, nullptr,
            nullptr, std::make_shared<Still>(180), 0, std::nullopt, 0,
            worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
        return model::Composition(frame, { background, keyed }, QUuid::createUuid());
    }

    // The clip keyed over itself, both on the movie's pixels one to one: nothing is drawn.
    model::Composition undrawn()
    {
        const QRectF frame(-clipWidth / 2.0, -clipHeight / 2.0, clipWidth, clipHeight);
        std::vector<model::ComposedElement> layers;
        for (int index = 0; index < 2; ++index) {
            const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight), 180, {});
            layers.emplace_back(1, index == 0 ? std::nullopt : std::optional(greenKey), std::nullopt, video,
                QUuid::createUuid(), false, index, nullptr, nullptr, std::make_shared<Still>(180), 0, std::nullopt, 0,
                worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
        }
        return model::Composition(frame, std::move(layers), QUuid::createUuid());
    }

    record::OfflineMovieSettings settings(platform::media::VideoCodec codec, const QString& name)
    {
        record::OfflineMovieSettings s;
        s.outputPath = (folder.path() + "/" + name).toStdString();
        s.codec = codec;
        s.size = QSize(clipWidth, clipHeight);
        return s;
    }

    struct Outcome {
        std::optional<std::filesystem::path> path;
        std::exception_ptr error;
        std::vector<double> progress;
    };

    Outcome write(model::Composition written, record::OfflineMovieSettings movie,
        std::shared_ptr<common::Canceler> canceler, int cancelAfter = -1)
    {
        record::OfflineMovieWriter writer(std::move(written),
            std::move(movie), [this](const model::VideoElement&) { return std::optional(clip); });
        auto outcome = std::make_shared<Outcome>();
        bool done = false;
        writer
            .write(canceler,
                [outcome, canceler, cancelAfter](double fraction) {
                    outcome->progress.push_back(fraction);
                    if (static_cast<int>(outcome->progress.size()) == cancelAfter) {
                        canceler->cancel();
                    }
                })
            .then([&](const std::filesystem::path& path) {
                outcome->path = path;
                done = true;
            })
            .catchError([&](std::exception_ptr error) {
                outcome->error = error;
                done = true;
            });
        EXPECT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
        return *outcome;
    }

    QTemporaryDir folder;
    metal_globals::ImageCacheManager cache { std::nullopt, metal_globals::MetalGlobals::shared().device() };
    worker::WorkerServices services;
    std::filesystem::path clip;
};

TEST_F(OfflineMovieWriterTest, WritesEveryFrameKeyedOverTheImageWithTheSound)
{
    const struct {
        platform::media::VideoCodec codec;
        const char* name;
    } cases[] = { { platform::media::VideoCodec::h264, "h264.mov" },
        { platform::media::VideoCodec::prores4444, "prores.mov" } };
    for (const auto& c : cases) {
        const auto outcome = write(composition(), settings(c.codec, c.name), std::make_shared<common::Canceler>());
        ASSERT_TRUE(outcome.path.has_value()) << c.name;
        const auto properties = platform::media::probeAsset(*outcome.path);
        EXPECT_NEAR(properties.duration, 3.0, 0.1) << c.name;
        EXPECT_NEAR(properties.nominalFrameRate, 30.0, 0.5) << c.name;
        EXPECT_FALSE(properties.audioTracks.empty()) << c.name;
        EXPECT_NEAR(properties.audioTracks.at(0).duration, 3.0, 0.15) << c.name;
        // Every frame is there: 3 seconds at 30 a second.
        platform::media::SequentialFrameReader reader(*outcome.path);
        std::set<double> frameTimes;
        for (int i = 0; i < 120; ++i) {
            if (const auto frame = reader.frame((i + 0.5) / 30.0)) {
                frameTimes.insert(frame->time);
            }
        }
        EXPECT_EQ(frameTimes.size(), 90U) << c.name;
        // Progress rose to the end.
        EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end())) << c.name;
        EXPECT_DOUBLE_EQ(outcome.progress.back(), 1.0) << c.name;

        // The middle frame: the subject over the image, the green screen gone.
        const auto extracted = platform::media::extractFrames(
            *outcome.path, { 1.5 }, platform::media::SeekTolerance::exact(), QSize());
        ASSERT_TRUE(extracted.at(0).frame.has_value()) << c.name;
        const QImage middle = extracted.at(0).frame->pixels->toImage();
        middle.save(platform::testing::artifactPath(QString("offline-%1.png").arg(c.name)));
        EXPECT_TRUE(platform::testing::pixelMatches(middle, 40, 25, Qt::red, 30)) << c.name;
        EXPECT_TRUE(platform::testing::pixelMatches(middle, 40, 70, Qt::blue, 30)) << c.name; // below it
        EXPECT_TRUE(platform::testing::pixelMatches(middle, 120, 25, Qt::blue, 30)) << c.name; // beside it
    }
}

// A one-second clip whose every frame has its own colour, with its sound, over a three-second image: movie frame k
// is drawn at tick 2k and shows clip frame k, and the sound is padded with silence to the end of the picture.
// With two layers of one clip at the same times (one reader shared between them), the top one still shows every
// frame at its own tick: neither layer takes the other's frames.
TEST_F(OfflineMovieWriterTest, EveryFrameShowsItsOwnTickAndTheSoundEndsWithThePicture)
{
    media_test::ClipSpec spec;
    spec.size = QSize(clipWidth, clipHeight);
    spec.frameCount = 30;
    spec.withTone = true;
    clip = media_test::writeClip((folder.path() + "/counting.mov").toStdString(), spec);
    services.storedVideos = std::make_shared<FixedVideo>(clip);
    const QRectF frame(-clipWidth / 2.0, -clipHeight / 2.0, clipWidth, clipHeight);
    for (const int videoLayers : { 1, 2 }) {
        SCOPED_TRACE(std::to_string(videoLayers) + " video layers");
        const model::ImageElement image(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight));
        std::vector<model::ComposedElement> layers { model::ComposedElement(1, std::nullopt, std::nullopt, image,
            QUuid::createUuid(), false, 0, nullptr, nullptr, std::make_shared<Still>(180), 0, std::nullopt, 0,
            worker::ImageElementWorker::create(QUuid::createUuid(), image, services)) };
        for (int index = 1; index <= videoLayers; ++index) {
            const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight), 60, {});
            layers.emplace_back(1, std::nullopt, std::nullopt, video, QUuid::createUuid(), false, index, nullptr,
                nullptr, std::make_shared<Still>(60), 0, std::nullopt, 0,
                worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
        }
        const model::Composition counting(frame, std::move(layers), QUuid::createUuid());

        auto movie = settings(platform::media::VideoCodec::h264, "counting-export.mov");
        movie.crf = 12;
        const auto outcome = write(counting, std::move(movie), std::make_shared<common::Canceler>());
        ASSERT_TRUE(outcome.path.has_value());
        const auto properties = platform::media::probeAsset(*outcome.path);
        EXPECT_NEAR(properties.duration, 3.0, 0.1);
        ASSERT_FALSE(properties.audioTracks.empty());
        EXPECT_NEAR(properties.audioTracks.at(0).duration, properties.duration, 0.1);

        platform::media::SequentialFrameReader reader(*outcome.path);
        for (int k = 0; k < 90; ++k) {
            const auto drawn = reader.frame((k + 0.5) / 30.0);
            ASSERT_TRUE(drawn) << "frame " << k;
            const QColor centre = media_test::centerColor(*drawn->pixels);
            if (k < 30) {
                EXPECT_EQ(media_test::frameIndexOf(centre), k) << "frame " << k;
            } else {
                EXPECT_TRUE(platform::testing::pixelMatches(drawn->pixels->toImage(), clipWidth / 2, clipHeight / 2,
                    Qt::blue, 30))
                    << "frame " << k;
            }
        }
    }
}

TEST_F(OfflineMovieWriterTest, CancellingMidwayLeavesNoFile)
{
    for (const bool drawn : { true, false }) {
        SCOPED_TRACE(drawn ? "drawn" : "nothing drawn");
        auto movie = settings(platform::media::VideoCodec::h264, "cancelled.mov");
        const auto path = movie.outputPath;
        const auto outcome = write(drawn ? composition() : undrawn(), std::move(movie), std::make_shared<common::Canceler>(), 30);
        ASSERT_TRUE(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const record::RecordException& e) {
            EXPECT_EQ(e.code(), record::RecordError::canceled);
        }
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_LT(outcome.progress.back(), 1.0);
        // Nothing hidden beside it either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString())) {
            EXPECT_EQ(entry.path().filename().string().find("cancelled"), std::string::npos) << entry.path();
        }
    }
}

// After the write a video layer is as it was before: loaded ones have their player back, the others stay
// unloaded instead of each opening a player for nothing.
TEST_F(OfflineMovieWriterTest, VideoLayersAreLeftLoadedOnlyIfTheyWereBefore)
{
    const QRectF frame(-clipWidth / 2.0, -clipHeight / 2.0, clipWidth, clipHeight);
    std::vector<model::ComposedElement> layers;
    std::vector<std::shared_ptr<worker::VideoElementWorker>> workers;
    for (int index = 0; index < 2; ++index) {
        const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, clipWidth, clipHeight), 30, {});
        workers.push_back(worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
        layers.emplace_back(1, std::nullopt, std::nullopt, video, QUuid::createUuid(), false, index, nullptr, nullptr,
            std::make_shared<Still>(30), 0, std::nullopt, 0, workers.back());
    }
    bool loaded = false;
    workers[0]->load(false).then([&](const model::LoadResult&) { loaded = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return loaded && workers[0]->texture() != nullptr; }, patience));

    const auto outcome = write(model::Composition(frame, std::move(layers), QUuid::createUuid()),
        settings(platform::media::VideoCodec::h264, "restored.mov"), std::make_shared<common::Canceler>());
    ASSERT_TRUE(outcome.path.has_value());
    for (const auto& worker : workers) {
        EXPECT_FALSE(worker->hasPixelBufferProvider());
    }
    EXPECT_EQ(workers[0]->loadStatus(), model::LoadStatus::fullResLoaded);
    EXPECT_TRUE(MainQueue::runUntil([&] { return workers[0]->texture() != nullptr; }, patience));
    EXPECT_EQ(workers[1]->loadStatus(), model::LoadStatus::notLoaded);
}

} // namespace
