// Video layers inside nested compositions move and sound in an export like top-level ones: a clip that is red for
// 1.5 s and blue after, placed at depths 0, 1 and 2 with offsets and trims, written and read back.
#include "ComposedElementTestSupport.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/OfflineMovieWriter.hpp>

#include <Worker/CompositionWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <Model/RenderingModel.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;
using record::testing::FixedVideo;

constexpr std::chrono::minutes patience { 5 };
constexpr int width = 96;
constexpr int height = 64;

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

class NestedVideoExportTest : public ::testing::Test {
protected:
    NestedVideoExportTest()
    {
        clip = record::testing::writeRedThenBlueClip(folder.path(), QSize(width, height));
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
            EXPECT_LT(record::testing::loudness(movie, 3.0, 0.05, c.soundStart - 0.1), 0.01) << c.name;
        }
        EXPECT_GT(record::testing::loudness(movie, 3.0, c.soundStart + 0.1, 2.4), 0.1) << c.name;
    }
}

} // namespace
