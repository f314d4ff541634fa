// The project screen on a 1920 x 1080 composition of ten seconds (two keyed movies, a picture and a PDF page):
// ten seconds of playback against the display link and the sound, and one scrub event beside drawing the same
// frame alone.
#include <ProjectView/ProjectViewController.hpp>

#include <MetalGlobals/DisplayLink.hpp>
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
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/AudioOutput.hpp>
#include <platform/media/HostClock.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::async::MainQueue;
using platform::async::Promise;

constexpr std::int64_t projectTicks = 600;
const QSize canvasSize(1920, 1080);

// A ten-second movie: a coloured field with a green band to key out, and a tone.
std::filesystem::path writeMovie(const QString& folder, const QString& name, QColor colour)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = (folder + "/" + name).toStdString();
    settings.size = canvasSize;
    settings.crf = 23;
    settings.preset = "ultrafast";
    settings.audio = platform::media::AudioTrackSettings {};
    platform::media::MovieWriter writer(settings);
    const int frames = static_cast<int>(projectTicks / 2);
    for (int frame = 0; frame < frames; ++frame) {
        auto buffer = platform::gpu::PixelBuffer::create(
            canvasSize.width(), canvasSize.height(), platform::gpu::PixelBufferFormat::bgra32);
        QImage picture(reinterpret_cast<uchar*>(buffer->baseAddress()), canvasSize.width(), canvasSize.height(),
            static_cast<qsizetype>(buffer->bytesPerRow()), QImage::Format_ARGB32);
        picture.fill(colour.darker(100 + frame % 60));
        const int band = canvasSize.height() / 3;
        for (int y = band; y < band * 2; ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width(), qRgb(0, 255, 0));
        }
        writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400);
    }
    std::vector<float> tone(static_cast<std::size_t>(44100 * projectTicks / 60) * 2);
    for (std::size_t i = 0; i < tone.size() / 2; ++i) {
        const auto sample
            = 0.3F * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100));
        tone[2 * i] = sample;
        tone[2 * i + 1] = sample;
    }
    writer.appendAudioSamples(tone.data(), static_cast<int>(tone.size() / 2));
    return writer.finish();
}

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

// The timer's frames, counted, and whether each drew the canvas.
class CountingDisplayLink final : public metal_globals::DisplayLink {
public:
    CountingDisplayLink(std::function<void()> beforeFrame, std::function<void()> afterFrame)
        : beforeFrame_(std::move(beforeFrame))
        , afterFrame_(std::move(afterFrame))
    {
    }
    void setCallback(Callback callback) override
    {
        link_.setCallback([this, callback = std::move(callback)](const metal_globals::DisplayLink& link) {
            beforeFrame_();
            callback(link);
            afterFrame_();
        });
    }
    void setPreferredFramesPerSecond(int framesPerSecond) override { link_.setPreferredFramesPerSecond(framesPerSecond); }
    void setPaused(bool paused) override { link_.setPaused(paused); }
    [[nodiscard]] bool isPaused() const override { return link_.isPaused(); }
    void invalidate() override { link_.invalidate(); }
    [[nodiscard]] double targetTimestamp() const override { return link_.targetTimestamp(); }

private:
    metal_globals::TimerDisplayLink link_;
    std::function<void()> beforeFrame_;
    std::function<void()> afterFrame_;
};

// The null output, which notes how much of the composition's sound it has handed on: from the first sample that is
// not silent (the output runs, silent, from the player's creation on).
class CountedOutput final : public platform::media::AudioOutput {
public:
    explicit CountedOutput(const CountedOutput** current)
        : output_(platform::media::makeNullAudioOutput())
    {
        *current = this;
    }
    void start(platform::media::AudioRenderCallback render, double hostTime) override
    {
        output_->start(
            [this, render = std::move(render), hostTime](float* interleaved, int frameCount) {
                // A device would take these frames when the ones before have played.
                const double due = hostTime + static_cast<double>(rendered_) / 44100;
                const auto late = static_cast<long long>((platform::media::hostTimeNow() - due) * 1e6);
                if (late > latestMicroseconds_) {
                    latestMicroseconds_ = late;
                }
                const int written = render(interleaved, frameCount);
                if (soundStart_ < 0) {
                    for (int index = 0; index < written * 2; ++index) {
                        if (interleaved[index] != 0) {
                            soundStart_ = rendered_ + index / 2;
                            break;
                        }
                    }
                }
                rendered_ += written;
                return written;
            },
            hostTime);
    }
    void stop() override { output_->stop(); }
    [[nodiscard]] bool isPlaying() const override { return output_->isPlaying(); }
    [[nodiscard]] long long renderedFrameCount() const override { return output_->renderedFrameCount(); }
    // Seconds of the sound handed on so far.
    [[nodiscard]] double soundSeconds() const
    {
        const long long start = soundStart_;
        return start < 0 ? 0 : static_cast<double>(rendered_ - start) / 44100;
    }

    // How late the output's thread took its sound at the worst, in seconds.
    [[nodiscard]] double latestPull() const { return static_cast<double>(latestMicroseconds_) / 1e6; }

private:
    std::unique_ptr<platform::media::AudioOutput> output_;
    std::atomic<long long> latestMicroseconds_ { 0 };
    std::atomic<long long> rendered_ { 0 };
    std::atomic<long long> soundStart_ { -1 };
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
            movies->paths.emplace(video.id(), writeMovie(folder, name, colour));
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
        screenServices.locateVideos = [this](const model::Composition&) {
            return Promise<sequential_video_reader::VideoAssetLocator>::resolved(
                [paths = movies->paths](const model::VideoElement& video) -> std::optional<std::filesystem::path> {
                    return paths.at(video.id());
                });
        };
        screenServices.makeAudioOutput = [this] { return std::make_unique<CountedOutput>(&output); };
        screenServices.makeDisplayLink = [this] {
            return std::make_unique<CountingDisplayLink>([this] { beforeFrame(); }, [this] { afterFrame(); });
        };
        screen = std::make_shared<project_view::ProjectViewController>(document, screenServices);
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
    const CountedOutput* output = nullptr;
    int playingFrames = 0;
    int drawnFrames = 0;
    std::uint64_t lastRendererId = 0;
    std::optional<double> tickBeforeFrame;
    double soundAtFrame = 0;
    double latestPull = 0; // read while the output lives: it goes with the playback
    // Sound ahead of picture, in frame periods, at each frame played.
    std::vector<double> soundAhead;
};

// Made on first use and let go while the application object still exists (its GL context with it).
std::unique_ptr<Project>& sharedProject()
{
    static std::unique_ptr<Project> shared;
    return shared;
}

Project& project()
{
    if (!sharedProject()) {
        sharedProject() = std::make_unique<Project>();
        qAddPostRoutine([] { sharedProject().reset(); });
    }
    return *sharedProject();
}

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ten seconds played from the start: the share of display-link frames of the playing span that drew the canvas,
// and how far the sound handed out lay ahead of the picture, in frame periods: the median over the last half second
// (the end) with its smallest and largest sample, and the mean over the run. The null output hands out 10 ms of
// sound at the start of each 10 ms it stands for, so the sound handed out leads by 0 to 0.6 frame periods.
void BM_PlaybackTenSeconds(benchmark::State& state)
{
    Project& p = project();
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
    state.counters["audio_ahead_frames"] = median(end);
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
    Project& p = project();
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
    Project& p = project();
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
