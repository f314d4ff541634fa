// The editor plays ten seconds of a keyed 1920 x 1080 movie over a picture in a 1280 x 720 window: the share of
// display-link frames that drew the canvas, and how far the drawn tick lay from the sound handed out, in frame
// periods. Beside it, a project of four keyed 1920 x 1080 movies (one to a quarter of the canvas) played against a
// 30 Hz display link, at whatever load the machine has and with busy threads beside it (two a core): the frames
// drawn per link period, and how far the play clock and the sound handed out drifted from the wall clock.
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
#include <platform/media/HostClock.hpp>
#include <platform/ui/WindowHost.hpp>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <thread>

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

// Where each keyed movie sits and in which colour, and the display link's rate (0: as the editor asks).
struct PlaybackProject {
    std::vector<std::pair<QColor, QPointF>> keyedMovies;
    double keyedScale = 1;
    int linkFramesPerSecond = 0;
};

// A frame played: as it began, the wall clock and the sound handed out; the tick it drew; in seconds.
struct Moment {
    double wall = 0;
    double clock = 0;
    double sound = 0;
};

struct Playback {
    explicit Playback(const PlaybackProject& project)
    {
        worker::WorkerServices services;
        services.storedVideos = movies;
        services.storedImages = std::make_shared<Pictures>();
        dispatch = std::make_unique<worker::WorkerDispatch>(services);

        const QRectF full(-960, -540, 1920, 1080);
        const auto still = [](QPointF location, double scale) {
            const auto node = [&](std::int64_t tick) {
                return rendering_model::SegmentedRenderingModelNode::make(tick, location, 0, QPointF(scale, scale), 1);
            };
            return std::make_shared<rendering_model::SegmentedRenderingModel>(
                QPointF(), false, std::vector<rendering_model::SegmentedNodePointer> { node(0), node(projectTicks) });
        };
        std::vector<model::ComposedElement> layers;
        const auto add = [&](model::ComposableElementWrapper element, std::optional<common::ChromaFilter> key,
                             QPointF location, double scale) {
            auto worker = dispatch->makeWorker(element);
            layers.emplace_back(1, key, std::nullopt, std::move(element), QUuid::createUuid(), false,
                static_cast<std::int64_t>(layers.size()), nullptr, nullptr, still(location, scale), 0, std::nullopt,
                0, std::move(worker));
        };
        add(model::ImageElement(QUuid::createUuid(), full), std::nullopt, QPointF(), 1);
        for (const auto& [colour, location] : project.keyedMovies) {
            const model::VideoElement video(QUuid::createUuid(), full, static_cast<double>(projectTicks), {});
            const QString name = QStringLiteral("keyed-%1.mov").arg(movies->paths.size());
            movies->paths.emplace(
                video.id(), bench_support::writeKeyedMovie(media.filePath(name), QSize(1920, 1080), colour, seconds));
            add(video, common::ChromaFilter(true, QColor(0, 255, 0), 0.3F, 0.1F), location, project.keyedScale);
        }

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
        editor->playbackServices.makeDisplayLink = [this, rate = project.linkFramesPerSecond] {
            return std::make_unique<bench_support::CountingDisplayLink>(
                [this] { beforeFrame(); }, [this] { afterFrame(); }, rate);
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
        latestPull = output != nullptr ? output->latestPull() : 0;
        wallAtFrame = platform::media::hostTimeNow();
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
        played.push_back({ wallAtFrame, *tick / 60, soundAtFrame });
    }

    void reset()
    {
        playingFrames = 0;
        drawnFrames = 0;
        offsets.clear();
        played.clear();
        latestPull = 0;
    }

    // Frames drawn over the link's frame periods from the first frame played to the last: a frame the timer
    // could not start in its period counts as dropped too.
    [[nodiscard]] double drawnPerLinkPeriod(int framesPerSecond) const
    {
        return played.empty() ? 0
                              : drawnFrames / ((played.back().wall - played.front().wall) * framesPerSecond + 1);
    }

    // Seconds the play clock and the sound handed out gained on the wall clock from the first frame played after
    // the sound began to the last, each read as its frame began (negative: fell behind).
    [[nodiscard]] double drift(double Moment::* of) const
    {
        const auto first
            = std::find_if(played.begin(), played.end(), [](const Moment& moment) { return moment.sound > 0; });
        if (first == played.end()) {
            return 0;
        }
        return (played.back().*of - (*first).*of) - (played.back().wall - first->wall);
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
    double latestPull = 0; // read while the output lives: it goes with the playback
    std::vector<double> offsets;
    double wallAtFrame = 0;
    std::vector<Moment> played;
};

const PlaybackProject oneMovie { { { Qt::red, QPointF() } }, 1, 0 };

// Four movies, one to a quarter of the canvas.
const PlaybackProject fourMovies { { { Qt::red, QPointF(-480, -270) }, { Qt::blue, QPointF(480, -270) },
                                       { Qt::magenta, QPointF(-480, 270) }, { Qt::yellow, QPointF(480, 270) } },
    0.5, 30 };

struct OneMoviePlayback : Playback {
    OneMoviePlayback()
        : Playback(oneMovie)
    {
    }
};

struct FourMoviePlayback : Playback {
    FourMoviePlayback()
        : Playback(fourMovies)
    {
    }
};

void playOnce(Playback& p)
{
    p.reset();
    p.editor->togglePlayback();
    MainQueue::runUntil([&] { return p.editor->isPlaying(); }, 120s);
    MainQueue::runUntil([&] { return !p.editor->isPlaying(); }, 120s);
}

// Threads that keep cores busy while they live.
class BusyThreads {
public:
    explicit BusyThreads(unsigned count)
    {
        for (unsigned index = 0; index < count; ++index) {
            threads_.emplace_back([this] {
                unsigned long long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    spin = spin * 6364136223846793005ULL + 1442695040888963407ULL;
                }
                sink_.fetch_add(spin, std::memory_order_relaxed);
            });
        }
    }
    ~BusyThreads()
    {
        stop_ = true;
        for (auto& thread : threads_) {
            thread.join();
        }
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> stop_ { false };
    std::atomic<unsigned long long> sink_ { 0 };
    std::vector<std::thread> threads_;
};

// Ten seconds played from tick 0, where the movie's tone starts: drawn frames per display-link frame of the playing
// span, and the drawn tick's distance from the sound handed out, in frame periods (median, mean and the 95th
// percentile of its size). The null output hands out 10 ms of sound at the start of each 10 ms it stands for, so the
// sound handed out leads by 0 to 0.6 frame periods even when picture and sound are in step.
void BM_EditorPlaybackTenSeconds(benchmark::State& state)
{
    // Let go at the end, so that the editor does not stay open beside the benchmarks after it.
    OneMoviePlayback p;
    for (auto _ : state) {
        playOnce(p);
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

// The four movies played for ten seconds against the 30 Hz link, as the machine is (argument 0) and with two busy
// threads a core beside (1): frames drawn per link frame that came and per link period of the playing span (the
// timer's frames come late or not at all when the GUI thread is busy), the play clock's and the sound's
// drift from the wall clock over it (milliseconds; the sound handed out leads the picture by up to 0.6 frame
// periods of 60 ticks, see above), the sound's distance from the drawn tick at the end, and how late the output's
// thread took its sound at the worst.
void BM_EditorPlaybackFourMovies(benchmark::State& state)
{
    Playback& p = sharedUntilAppQuits<FourMoviePlayback>();
    const bool loaded = state.range(0) == 1;
    const double loadBefore = bench_support::loadAverage();
    for (auto _ : state) {
        std::optional<BusyThreads> busy;
        if (loaded) {
            busy.emplace(2 * std::max(1U, std::thread::hardware_concurrency()));
        }
        playOnce(p);
    }
    const std::size_t endFrames = std::min<std::size_t>(p.offsets.size(), 15);
    const std::vector<double> end(p.offsets.end() - static_cast<std::ptrdiff_t>(endFrames), p.offsets.end());
    state.counters["link_frames"] = p.playingFrames;
    state.counters["drawn_per_link_frame"]
        = p.playingFrames > 0 ? static_cast<double>(p.drawnFrames) / p.playingFrames : 0;
    state.counters["drawn_per_link_period"] = p.drawnPerLinkPeriod(fourMovies.linkFramesPerSecond);
    state.counters["clock_drift_ms"] = p.drift(&Moment::clock) * 1000;
    state.counters["sound_drift_ms"] = p.drift(&Moment::sound) * 1000;
    state.counters["tick_offset_end_frames"] = end.empty() ? 0 : bench_support::median(end);
    state.counters["sound_pull_late_max_ms"] = p.latestPull * 1000;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = bench_support::loadAverage();
    state.SetLabel(loaded ? "two busy threads a core beside" : "as the machine is");
}
BENCHMARK(BM_EditorPlaybackFourMovies)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
