// Video layers inside nested compositions move and sound in an export like top-level ones: a clip that is red for
// 1.5 s and blue after, placed at depths 0, 1 and 2 with offsets and trims, written and read back.
#include "ComposedElementTestSupport.hpp"

#include <Record/OfflineMovieWriter.hpp>

#include <Worker/CompositionWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <Model/RenderingModel.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;

constexpr std::chrono::minutes patience { 5 };
constexpr int width = 96;
constexpr int height = 64;

// Three seconds at 30 frames a second, red for the first 1.5 s and blue after, with a 440 Hz tone throughout.
std::filesystem::path writeRedThenBlueClip(const QString& folder)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = (folder + "/redThenBlue.mov").toStdString();
    settings.size = QSize(width, height);
    settings.crf = 12;
    settings.audio = platform::media::AudioTrackSettings {};
    platform::media::MovieWriter writer(settings);
    for (int frame = 0; frame < 90; ++frame) {
        auto buffer = platform::gpu::PixelBuffer::create(width, height, platform::gpu::PixelBufferFormat::bgra32);
        const bool red = frame < 45;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(
                buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
            for (int x = 0; x < width; ++x) {
                row[4 * x] = red ? 0 : 255;
                row[4 * x + 1] = 0;
                row[4 * x + 2] = red ? 255 : 0;
                row[4 * x + 3] = 255;
            }
        }
        EXPECT_TRUE(writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400));
    }
    std::vector<float> tone(static_cast<std::size_t>(44100) * 3 * 2);
    for (std::size_t i = 0; i < tone.size() / 2; ++i) {
        const auto sample
            = 0.3F * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100));
        tone[2 * i] = sample;
        tone[2 * i + 1] = sample;
    }
    writer.appendAudioSamples(tone.data(), static_cast<int>(tone.size() / 2));
    return writer.finish();
}

class FixedVideo final : public worker::StoredVideoSource {
public:
    explicit FixedVideo(std::filesystem::path moviePath)
        : path(std::move(moviePath))
    {
    }
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return Promise<std::filesystem::path>::resolved(path);
    }
    std::filesystem::path path;
};

// Where a layer sits in its composition.
struct Placement {
    std::int64_t startTick;
    std::int64_t trimTick;
    std::int64_t duration;
};

const QRectF canvas(-width / 2.0, -height / 2.0, width, height);

model::ComposedElement layer(
    model::ComposableElementWrapper element, Placement placement, std::shared_ptr<model::Worker> worker)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(placement.duration), placement.startTick,
        std::nullopt, placement.trimTick, std::move(worker));
}

// RMS of the first channel over [from, to) seconds of the movie's sound.
double loudness(const std::filesystem::path& movie, double from, double to)
{
    platform::media::AudioMixTrack track;
    track.path = movie;
    track.duration = 3.0;
    platform::media::MixedAudioReader reader({ track }, platform::media::SampleLayout::interleaved);
    const auto first = static_cast<std::int64_t>(from * 44100);
    const auto last = static_cast<std::int64_t>(to * 44100);
    double sum = 0;
    std::int64_t counted = 0;
    std::int64_t position = 0;
    while (position < last) {
        const auto block = reader.read(4096);
        if (block.frameCount == 0) {
            break;
        }
        for (int i = 0; i < block.frameCount; ++i, ++position) {
            if (position >= first && position < last) {
                const double sample = block.samples[static_cast<std::size_t>(2 * i)];
                sum += sample * sample;
                ++counted;
            }
        }
    }
    return counted == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(counted));
}

class NestedVideoExportTest : public ::testing::Test {
protected:
    NestedVideoExportTest()
    {
        clip = writeRedThenBlueClip(folder.path());
        services.storedVideos = std::make_shared<FixedVideo>(clip);
    }

    // The clip's layer inside as many compositions as there are outer placements, the innermost first.
    model::Composition nest(Placement videoPlacement, const std::vector<Placement>& outerPlacements)
    {
        const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, width, height), 180, {});
        model::ComposedElement current
            = layer(video, videoPlacement, worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
        for (const Placement& outer : outerPlacements) {
            const model::Composition inner(canvas, { current }, QUuid::createUuid());
            current = layer(inner, outer, std::make_shared<worker::CompositionWorker>(inner));
        }
        return model::Composition(canvas, { current }, QUuid::createUuid());
    }

    std::filesystem::path write(model::Composition composition, const QString& name)
    {
        record::OfflineMovieSettings settings;
        settings.outputPath = (folder.path() + "/" + name).toStdString();
        settings.size = QSize(width, height);
        record::OfflineMovieWriter writer(std::move(composition), std::move(settings),
            [this](const model::VideoElement&) { return std::optional(clip); });
        std::optional<std::filesystem::path> written;
        bool done = false;
        writer.write(std::make_shared<common::Canceler>(), {})
            .then([&](const std::filesystem::path& path) {
                written = path;
                done = true;
            })
            .catchError([&](std::exception_ptr) { done = true; });
        EXPECT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
        return written.value_or(std::filesystem::path());
    }

    QTemporaryDir folder;
    worker::WorkerServices services;
    std::filesystem::path clip;
};

TEST_F(NestedVideoExportTest, NestedClipsMoveOnAndSoundAtAnyDepth)
{
    enum class Shown { nothing, red, blue };
    const struct {
        const char* name;
        Placement video;
        std::vector<Placement> outer;
        // Where the clip first shows, in seconds of the movie, and what shows when.
        double soundStart;
        std::vector<std::pair<double, Shown>> probes;
    } cases[] = {
        { "top level", { 0, 0, 180 }, {}, 0.0, { { 0.75, Shown::red }, { 2.5, Shown::blue } } },
        // Movie tick T shows clip tick T + 30 from T = 30 on.
        { "depth 1", { 0, 30, 180 }, { { 30, 30, 150 } }, 0.5,
            { { 0.25, Shown::nothing }, { 0.75, Shown::red }, { 1.25, Shown::blue }, { 2.0, Shown::blue } } },
        // Movie tick T shows clip tick T from T = 30 on.
        { "depth 2", { 15, 15, 165 }, { { 0, 30, 180 }, { 30, 0, 150 } }, 0.5,
            { { 0.25, Shown::nothing }, { 0.75, Shown::red }, { 2.0, Shown::blue }, { 2.5, Shown::blue } } },
    };
    for (const auto& c : cases) {
        const auto movie = write(nest(c.video, c.outer), QString("%1.mov").arg(c.name).replace(' ', '-'));
        ASSERT_FALSE(movie.empty()) << c.name;
        std::vector<double> times;
        for (const auto& probe : c.probes) {
            times.push_back(probe.first);
        }
        const auto frames
            = platform::media::extractFrames(movie, times, platform::media::SeekTolerance::exact(), QSize());
        for (std::size_t i = 0; i < c.probes.size(); ++i) {
            ASSERT_TRUE(frames.at(i).frame.has_value()) << c.name << " at " << times[i];
            const QImage picture = frames.at(i).frame->pixels->toImage();
            picture.save(platform::testing::artifactPath(QString("nested-%1-%2.png").arg(c.name).arg(times[i])));
            const QColor expected = c.probes[i].second == Shown::red ? Qt::red
                : c.probes[i].second == Shown::blue                  ? Qt::blue
                                                                     : Qt::black;
            EXPECT_TRUE(platform::testing::pixelMatches(picture, width / 2, height / 2, expected, 40))
                << c.name << " at " << times[i] << "s";
        }
        if (c.soundStart > 0) {
            EXPECT_LT(loudness(movie, 0.05, c.soundStart - 0.1), 0.01) << c.name;
        }
        EXPECT_GT(loudness(movie, c.soundStart + 0.1, 2.4), 0.1) << c.name;
    }
}

} // namespace
