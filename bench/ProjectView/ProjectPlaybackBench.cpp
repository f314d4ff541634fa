// The project screen on a 1920 x 1080 composition of ten seconds (two keyed movies, a picture and a PDF page):
// ten seconds of playback against the display link and the sound, and one scrub event beside drawing the same
// frame alone.
#include <ProjectView/ProjectViewController.hpp>

#include <PlaybackProbes.hpp>
#include <RunFigures.hpp>
#include <UntilAppQuits.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/VideoElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::async::MainQueue;
using platform::async::Promise;

constexpr int projectSeconds = 10;
constexpr std::int64_t projectTicks = projectSeconds * 60;
const QSize canvasSize(1920, 1080);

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
        image.fill(Qt::yellow);
        return Promise<QImage>::resolved(image);
    }
};

class Pages final : public worker::StoredPdfPageSource {
public:
    QImage pdfPageImage(const model::PDFElement& element, int) override
    {
        QImage page(element.bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        return page;
    }
};

class PlaceholderScreen : public platform::ui::ViewController { };

struct Project {
    Project()
    {
        const QString folder = media.path();
        movies->paths.clear();
        worker::WorkerServices services;
        services.storedVideos = movies;
        services.storedImages = std::make_shared<Pictures>();
        services.storedPdfPages = std::make_shared<Pages>();
        dispatch = std::make_unique<worker::WorkerDispatch>(services);

        const QRectF full(QPointF(-960, -540), QSizeF(canvasSize));
        std::vector<model::ComposedElement> layers;
        const auto motion = [](QPointF location, double scale) {
            const auto node = [&](std::int64_t tick) {
                return rendering_model::SegmentedRenderingModelNode::make(tick, location, 0, QPointF(scale, scale), 1);
            };
            return std::make_shared<rendering_model::SegmentedRenderingModel>(
                QPointF(), false, std::vector<rendering_model::SegmentedNodePointer> { node(0), node(projectTicks) });
        };
        const auto add = [&](model::ComposableElementWrapper element, std::optional<common::ChromaFilter> chroma,
                             QPointF location, double scale) {
            auto worker = dispatch->makeWorker(element);
            layers.emplace_back(1, chroma, std::nullopt, std::move(element), QUuid::createUuid(), false,
                static_cast<std::int64_t>(layers.size()), nullptr, nullptr, motion(location, scale), 0, std::nullopt, 0,
                std::move(worker));
        };
        const common::ChromaFilter key(true, QColor(0, 255, 0), 0.3F, 0.1F);
        for (const auto& [name, colour, location] :
            { std::tuple { "red.mov", QColor(Qt::red), QPointF(-480, 0) },
                std::tuple { "blue.mov", QColor(Qt::blue), QPointF(480, 0) } }) {
            const model::VideoElement video(QUuid::createUuid(), full, static_cast<double>(projectTicks), {});
            movies->paths.emplace(
                video.id(), bench_support::writeKeyedMovie(folder + "/" + name, canvasSize, colour, projectSeconds));
            add(video, key, location, 0.5);
        }
        add(model::ImageElement(QUuid::createUuid(), QRectF(-200, -150, 400, 300)), std::nullopt, QPointF(0, -300), 1);
        add(model::PDFElement(QUuid::createUuid(), QRectF(-200, -150, 400, 300), 1), std::nullopt, QPointF(0, 300), 1);

        const model::CompositionDocument document(model::Composition(full, layers, QUuid::createUuid()),
            std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
            std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 4,
            model::Orientation::landscape, model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);

        project_view::ProjectViewServices screenServices;
        screenServices.saveDocument = [](const model::CompositionDocument&) {};
        screenServices.galleryDocument = [](const model::CompositionDocument&) { return std::nullopt; };
        screenServices.notificationCenter = &center;
        screenServices.makeAudioOutput = [this] { return std::make_unique<bench_support::CountedOutput>(&output); };
        screenServices.makeDisplayLink = [this] {
            return std::make_unique<bench_support::CountingDisplayLink>(
                [this] { beforeFrame(); }, [this] { afterFrame(); });
        };
        const record::RecordingServices recording([this](const model::Composition&) {
            return Promise<sequential_video_reader::VideoAssetLocator>::resolved(
                [paths = movies->paths](const model::VideoElement& video) -> std::optional<std::filesystem::path> {
                    return paths.at(video.id());
                });
        });
        screen = std::make_shared<project_view::ProjectViewController>(document, recording, screenServices);
        navigation->setNavigationBarHidden(true);
        window.resize(1280, 900);
        window.setRootViewController(navigation);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window, 20000);
        navigation->pushViewController(screen, false);
        MainQueue::runUntil(
            [this] {
                return screen->scrubberViewController().scrubberCollectionViewController()->duration() > 0
                    && platform::ui::Animator::runningCount() == 0;
            },
            120s);
        finishFrame();
    }

    void beforeFrame()
    {
        tickBeforeFrame = screen->playTick();
        soundAtFrame = output != nullptr ? output->soundSeconds() : 0;
        latestPull = output != nullptr ? output->latestPull() : 0;
    }

    // A frame plays when it shows a tick of its own: not while waiting for the sound to start, nor the frame that
    // finds the end and stops (the screen's tick is still the one before it then).
    void afterFrame()
    {
        const auto tick = screen->playTick();
        if (!tick || tick == tickBeforeFrame) {
            return;
        }
        ++playingFrames;
        if (screen->metalView()->rendererId() != lastRendererId) {
            ++drawnFrames;
            lastRendererId = screen->metalView()->rendererId();
        }
        // The sound handed on as the frame began, the moment its tick was taken, against the tick.
        soundAhead.push_back((soundAtFrame - *tick / 60) * 60);
    }

    void finishFrame() const
    {
        MainQueue::runUntil([this] { return screen->metalView()->pendingRendererCount() == 0; }, 30s);
    }

    QTemporaryDir media;
    std::shared_ptr<Movies> movies = std::make_shared<Movies>();
    std::unique_ptr<worker::WorkerDispatch> dispatch;
    common::NotificationCenter center;
    std::shared_ptr<PlaceholderScreen> gallery = std::make_shared<PlaceholderScreen>();
    std::shared_ptr<platform::ui::NavigationController> navigation
        = std::make_shared<platform::ui::NavigationController>(gallery);
    platform::ui::WindowHost window;
    std::shared_ptr<project_view::ProjectViewController> screen;
    const bench_support::CountedOutput* output = nullptr;
    int playingFrames = 0;
    int drawnFrames = 0;
    std::uint64_t lastRendererId = 0;
    std::optional<double> tickBeforeFrame;
    double soundAtFrame = 0;
    double latestPull = 0; // read while the output lives: it goes with the playback
    // Sound ahead of picture, in frame periods, at each frame played.
    std::vector<double> soundAhead;
};

// Ten seconds played from the start: the share of display-link frames of the playing span that drew the canvas,
// and how far the sound handed out lay ahead of the picture, in frame periods: the median over the last half second
// (the end) with its smallest and largest sample, and the mean over the run. The null output hands out 10 ms of
// sound at the start of each 10 ms it stands for, so the sound handed out leads by 0 to 0.6 frame periods.
void BM_PlaybackTenSeconds(benchmark::State& state)
{
    Project& p = sharedUntilAppQuits<Project>();
    for (auto _ : state) {
        p.playingFrames = 0;
        p.drawnFrames = 0;
        p.soundAhead.clear();
        p.screen->play();
        MainQueue::runUntil([&] { return p.screen->isPlaying(); }, 120s);
        MainQueue::runUntil([&] { return !p.screen->isPlaying(); }, 120s);
    }
    // Playback started at tick 0, where the movies' tone starts too.
    const std::size_t endFrames = std::min<std::size_t>(p.soundAhead.size(), 30);
    const std::vector<double> end(p.soundAhead.end() - static_cast<std::ptrdiff_t>(endFrames), p.soundAhead.end());
    const auto [endLeast, endMost] = std::minmax_element(end.begin(), end.end());
    state.counters["link_frames"] = p.playingFrames;
    state.counters["drawn_per_link_frame"] = p.playingFrames > 0 ? static_cast<double>(p.drawnFrames) / p.playingFrames : 0;
    state.counters["audio_ahead_frames"] = end.empty() ? 0 : bench_support::median(end);
    state.counters["audio_ahead_end_min"] = end.empty() ? 0 : *endLeast;
    state.counters["audio_ahead_end_max"] = end.empty() ? 0 : *endMost;
    // The null output's thread, late under load, hands its sound out late: the sound then trails by as much.
    state.counters["audio_pull_late_max_frames"] = p.latestPull * 60;
    state.counters["mean_audio_ahead_frames"] = p.soundAhead.empty()
        ? 0
        : std::accumulate(p.soundAhead.begin(), p.soundAhead.end(), 0.0) / static_cast<double>(p.soundAhead.size());
}
BENCHMARK(BM_PlaybackTenSeconds)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One wheel step of the scrubber: a seek within 15 ticks, the memory manager's window moved, the frame drawn and
// finished on the GPU.
void BM_ScrubEvent(benchmark::State& state)
{
    Project& p = sharedUntilAppQuits<Project>();
    QWidget* strip = p.screen->scrubberViewController().scrubberCollectionViewController()->view();
    int step = 0;
    for (auto _ : state) {
        // Back and forth in the first seconds.
        const int delta = (step++ / 8) % 2 == 0 ? -120 : 120;
        QWheelEvent wheel(QPointF(40, 30), strip->mapToGlobal(QPointF(40, 30)), QPoint(), QPoint(0, delta),
            Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip, &wheel);
        p.finishFrame();
    }
}
BENCHMARK(BM_ScrubEvent)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same frame built and drawn alone.
void BM_ScrubFrameAlone(benchmark::State& state)
{
    Project& p = sharedUntilAppQuits<Project>();
    worker::FrameRequest request;
    request.parentTransform = p.screen->canvasToViewToRendererTransform();
    const auto composition = p.screen->compositionDocument().composition;
    const auto tick = static_cast<double>(p.screen->compositionDocument().playheadTick);
    for (auto _ : state) {
        p.screen->metalView()->renderer = worker::makeCompositionRenderer(composition, request, tick);
        p.screen->metalView()->draw();
        p.finishFrame();
    }
}
BENCHMARK(BM_ScrubFrameAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
