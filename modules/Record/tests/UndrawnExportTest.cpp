// An export whose layers all pass through or are keyed on the processor draws nothing, so it never starts OpenGL:
// these tests run without a display, where no GL context can be made (making the GPU state would stop the program).
#include <Record/OfflineMovieWriter.hpp>

#include <Common/ChromaFilter.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <ComposedElementTestSupport.hpp>
#include <MediaTestClips.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/SequentialYuvReader.hpp>

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;

constexpr QSize movieSize(64, 48);
constexpr int frameCount = 10;
constexpr std::int64_t ticks = 20; // ten frames at 30 a second

class ClipsByElement final : public worker::StoredVideoSource {
public:
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement& element) override
    {
        return Promise<std::filesystem::path>::resolved(clips.at(element.id()));
    }
    std::map<QUuid, std::filesystem::path> clips;
};

model::ComposedElement videoLayer(const worker::WorkerServices& services, ClipsByElement& clips,
    const std::filesystem::path& clip, std::optional<common::ChromaFilter> key, int order)
{
    const model::VideoElement video(QUuid::createUuid(), QRectF(QPointF(0, 0), QSizeF(movieSize)), ticks, {});
    clips.clips[video.id()] = clip;
    return model::ComposedElement(1, std::move(key), std::nullopt, video, QUuid::createUuid(), false, order, nullptr,
        nullptr, std::make_shared<model::testing::StillMotion<>>(ticks), 0, std::nullopt, 0,
        worker::VideoElementWorker::create(QUuid::createUuid(), video, services));
}

TEST(UndrawnExportTest, LayersThatPassThroughOrAreKeyedOnTheProcessorAreWrittenWithoutOpenGl)
{
    const struct {
        const char* name;
        bool fullChromaBottom; // made 4:2:0 on the processor
        bool keyedLayerAbove;
    } cases[] = {
        { "a 4:2:0 clip alone", false, false },
        { "a keyed clip over a 4:2:0 clip", false, true },
        { "a keyed clip over a 4:4:4 clip", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        media_test::ScratchFolder folder;
        media_test::ClipSpec spec;
        spec.size = movieSize;
        spec.frameCount = frameCount;
        const auto clip = media_test::writeClip(folder.file("clip.mov"), spec);
        const auto bottom = c.fullChromaBottom
            ? media_test::transcode(clip, folder.file("bottom.mov"),
                  { "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv444p", "-colorspace",
                      "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv" })
            : clip;
        auto clips = std::make_shared<ClipsByElement>();
        worker::WorkerServices services;
        services.storedVideos = clips;
        std::vector<model::ComposedElement> layers { videoLayer(services, *clips, bottom, std::nullopt, 0) };
        if (c.keyedLayerAbove) {
            layers.push_back(
                videoLayer(services, *clips, clip, common::ChromaFilter(true, QColor(0, 255, 0), 0.2F, 0.1F), 1));
        }
        const model::Composition composition(QRectF(QPointF(-movieSize.width() / 2.0, -movieSize.height() / 2.0),
                                                 QSizeF(movieSize)),
            std::move(layers), QUuid::createUuid());

        record::OfflineMovieSettings settings;
        settings.outputPath = folder.file("export.mov");
        settings.size = movieSize;
        record::OfflineMovieWriter writer(composition, settings, [clips](const model::VideoElement& element) {
            return std::optional(clips->clips.at(element.id()));
        });
        bool done = false;
        std::optional<std::filesystem::path> written;
        writer.write(std::make_shared<common::Canceler>())
            .then([&](const std::filesystem::path& path) {
                written = path;
                done = true;
            })
            .catchError([&](const std::exception_ptr&) { done = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return done; }, std::chrono::minutes(2)));
        ASSERT_TRUE(written);
        platform::media::SequentialYuvReader movie(*written);
        EXPECT_TRUE(movie.picture((frameCount - 1) / 30.0 + 0.001));
    }
}

} // namespace
