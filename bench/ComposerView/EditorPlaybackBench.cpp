// The editor plays ten seconds of a keyed 1920 x 1080 movie over a picture in a 1280 x 720 window: the share of
// display-link frames that drew the canvas, and how far the drawn tick lay from the sound handed out, in frame
// periods.
#include <AppFeature/ApplicationEnvironment.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>

#include <PlaybackProbes.hpp>
#include <RunFigures.hpp>
#include <UntilAppQuits.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

using namespace std::chrono_literals;
using platform::async::MainQueue;
using platform::async::Promise;

constexpr int seconds = 10;
constexpr std::int64_t projectTicks = seconds * 60;

class Movies final : public worker::StoredVideoSource {
public:
    std::map<QUuid, std::filesystem::path> paths;
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement& element) override
    {
        return Promise<std::filesystem::path>::resolved(paths.at(element.id()));
    }
};

class Pictures final : public worker::StoredImageSource {
public:
    Promise<QImage> loadImage(const model::ImageElement& element) override
    {
        QImage image(element.bounds.size().toSize(), QImage::Format_ARGB32);
        image.fill(QColor(250, 200, 40));
        return Promise<QImage>::resolved(image);
    }
};

struct Playback {
    Playback()
    {
        worker::WorkerServices services;
        services.storedVideos = movies;
        services.storedImages = std::make_shared<Pictures>();
        dispatch = std::make_unique<worker::WorkerDispatch>(services);

        const QRectF full(-960, -540, 1920, 1080);
        const auto still = [] {
            const auto node = [](std::int64_t tick) {
                return rendering_model::SegmentedRenderingModelNode::make(tick, QPointF(), 0, QPointF(1, 1), 1);
            };
            return std::make_shared<rendering_model::SegmentedRenderingModel>(
                QPointF(), false, std::vector<rendering_model::SegmentedNodePointer> { node(0), node(projectTicks) });
        };
        std::vector<model::ComposedElement> layers;
        const auto add = [&](model::ComposableElementWrapper element, std::optional<common::ChromaFilter> key) {
            auto worker = dispatch->makeWorker(element);
            layers.emplace_back(1, key, std::nullopt, std::move(element), QUuid::createUuid(), false,
                static_cast<std::int64_t>(layers.size()), nullptr, nullptr, still(), 0, std::nullopt, 0,
                std::move(worker));
        };
        add(model::ImageElement(QUuid::createUuid(), full), std::nullopt);
        const model::VideoElement video(QUuid::createUuid(), full, static_cast<double>(projectTicks), {});
        movies->paths.emplace(video.id(),
            bench_support::writeKeyedMovie(media.filePath(QStringLiteral("keyed.mov")), QSize(1920, 1080), Qt::red, seconds));
        add(video, common::ChromaFilter(true, QColor(0, 255, 0), 0.3F, 0.1F));

        const model::CompositionDocument document(model::Composition(full, layers, QUuid::createUuid()),
            std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
            std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 1,
            model::Orientation::landscape, model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
        editor = std::make_shared<composer_view::ComposerViewController>(document,
            persistent_store::PersistentStore::shared().mainStoreIdentifier(),
            app_feature::standardRecordingServices());
        editor->playbackServices.locateVideos = [this](const model::Composition&) {
            return Promise<sequential_video_reader::VideoAssetLocator>::resolved(
                [paths = movies->paths](const model::VideoElement& element) -> std::optional<std::filesystem::path> {
                    const auto found = paths.find(element.id());
                    return found == paths.end() ? std::nullopt : std::optional(found->second);
                });
        };
        editor->playbackServices.makeAudioOutput
            = [this] { return std::make_unique<bench_support::CountedOutput>(&output); };
        editor->playbackServices.makeDisplayLink = [this] {
            return std::make_unique<bench_support::CountingDisplayLink>(
                [this] { beforeFrame(); }, [this] { afterFrame(); });
        };
        window.resize(1280, 720);
        window.setRootViewController(editor);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window, 20000);
        bool ready = false;
        editor->viewModel()->stateObservable()
            .subscribe([&ready](const composer_view_model::ComposerState& state) {
                ready = ready || state.lastMutation == composer_view_model::ComposerStateMutation::editorReady;
            })
            .disposed(bag);
        MainQueue::runUntil([&ready] { return ready; }, 120s);
    }

    [[nodiscard]] metal_globals::RenderableMTKView& canvas() const
    {
        return *editor->canvasViewController().metalView();
    }

    void beforeFrame()
    {
        tickBeforeFrame = editor->playTick();
        soundAtFrame = output != nullptr ? output->soundSeconds() : 0;
    }

    // A frame plays when it takes a tick of its own: not the frames of the lead before the sound, nor the one that
    // finds the end.
    void afterFrame()
    {
        const auto tick = editor->playTick();
        if (!tick || tick == tickBeforeFrame) {
            return;
        }
        ++playingFrames;
        if (canvas().rendererId() != lastRendererId) {
            ++drawnFrames;
            lastRendererId = canvas().rendererId();
        }
        // The tick drawn against the sound handed out as the frame began, in frame periods.
        offsets.push_back(*tick - soundAtFrame * 60);
    }

    QTemporaryDir media;
    std::shared_ptr<Movies> movies = std::make_shared<Movies>();
    std::unique_ptr<worker::WorkerDispatch> dispatch;
    platform::ui::WindowHost window;
    std::shared_ptr<composer_view::ComposerViewController> editor;
    platform::reactive::DisposeBag bag;
    const bench_support::CountedOutput* output = nullptr;
    int playingFrames = 0;
    int drawnFrames = 0;
    std::uint64_t lastRendererId = 0;
    std::optional<double> tickBeforeFrame;
    double soundAtFrame = 0;
    std::vector<double> offsets;
};

// Ten seconds played from tick 0, where the movie's tone starts: drawn frames per display-link frame of the playing
// span, and the drawn tick's distance from the sound handed out, in frame periods (median, mean and the 95th
// percentile of its size). The null output hands out 10 ms of sound at the start of each 10 ms it stands for, so the
// sound handed out leads by 0 to 0.6 frame periods even when picture and sound are in step.
void BM_EditorPlaybackTenSeconds(benchmark::State& state)
{
    Playback& p = sharedUntilAppQuits<Playback>();
    for (auto _ : state) {
        p.playingFrames = 0;
        p.drawnFrames = 0;
        p.offsets.clear();
        p.editor->togglePlayback();
        MainQueue::runUntil([&] { return p.editor->isPlaying(); }, 120s);
        MainQueue::runUntil([&] { return !p.editor->isPlaying(); }, 120s);
    }
    std::vector<double> sizes(p.offsets.size());
    std::transform(p.offsets.begin(), p.offsets.end(), sizes.begin(), [](double offset) { return std::abs(offset); });
    std::sort(sizes.begin(), sizes.end());
    state.counters["link_frames"] = p.playingFrames;
    state.counters["drawn_per_link_frame"]
        = p.playingFrames > 0 ? static_cast<double>(p.drawnFrames) / p.playingFrames : 0;
    state.counters["tick_offset_median_frames"] = p.offsets.empty() ? 0 : bench_support::median(p.offsets);
    state.counters["tick_offset_mean_frames"] = p.offsets.empty()
        ? 0
        : std::accumulate(p.offsets.begin(), p.offsets.end(), 0.0) / static_cast<double>(p.offsets.size());
    state.counters["tick_offset_p95_size_frames"]
        = sizes.empty() ? 0 : sizes[std::min(sizes.size() - 1, sizes.size() * 95 / 100)];
    state.counters["load_average"] = bench_support::loadAverage();
}
BENCHMARK(BM_EditorPlaybackTenSeconds)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
