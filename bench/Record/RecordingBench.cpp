// The recording engine on this machine, in one run:
//  - a live 10 s recording of a keyed 1080p camera layer over a 1080p video at 30 frames a second from the
//    synthetic camera: frames written divided by camera frames delivered (goal at least 0.99);
//  - an offline 10 s 480p GIF of a video at a delay of 10 (100 frames) beside the ffmpeg command line making the
//    same GIF from the same clip with palettegen and paletteuse, interleaved (ffmpeg, ours, ...): "ratio" is
//    ffmpeg's wall time over ours (goal at least 1).
// Needs a display.
#include <MeasuredProcess.hpp>

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/GifRecording.hpp>
#include <Record/RecordVideoManager.hpp>

#include <Camera/Camera.hpp>
#include <ProjectSettings/CameraDevices.hpp>
#include <Worker/CameraElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>
#include <Worker/WorkerServices.hpp>

#include <ComposedElementTestSupport.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/CaptureSource.hpp>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::async::MainQueue;
using platform::async::Promise;

const QTemporaryDir& scratch()
{
    static const QTemporaryDir folder;
    return folder;
}

std::string file(const std::string& name)
{
    return (std::filesystem::path(scratch().path().toStdString()) / name).string();
}

// A 10 s clip of ffmpeg's test source at the size, 30 frames a second.
std::string clip(const std::string& name, const std::string& size)
{
    const std::string path = file(name);
    if (!std::filesystem::exists(path)) {
        const auto made = bench_support::runMeasured(
            { "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=30:duration=10",
                "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path });
        if (made.exitCode != 0) {
            std::fprintf(stderr, "could not make %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

// A host that shows nothing: the engine's requirements answered at once.
class BenchHost final : public record::RecordAndCaptureClient {
public:
    QTransform canvasToViewToRendererTransform() const override { return {}; }
    void prepareForRecording() override { }
    Promise<void> showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar) override
    {
        this->toolbar = std::move(toolbar);
        return Promise<void>::resolved();
    }
    Promise<void> showPreview(
        std::shared_ptr<platform::ui::ViewController>, std::shared_ptr<platform::ui::ViewController>, double) override
    {
        previewShown = true;
        // The measurement ends here; the preview is never left.
        return Promise<void>::pending().first;
    }
    Promise<void> hidePreview() override { return Promise<void>::resolved(); }
    void attachCamera() override { }
    void detachCamera() override { }
    void setImageSettings(std::optional<model::ImageFormat>, double) override { }
    void recordingDidFinish() override { }
    QTransform textureTransform(double, double) const override { return {}; }
    void setRenderer(std::shared_ptr<metal_globals::MetalRenderer>) override { }
    void showTexture(std::shared_ptr<platform::gpu::Texture>, QTransform) override { }

    std::shared_ptr<platform::ui::ViewController> toolbar;
    bool previewShown = false;
};

// Every video layer's movie is the one file.
record::VideoLocation movieAt(const std::filesystem::path& movie)
{
    return [movie](const model::Composition&) {
        return Promise<sequential_video_reader::VideoAssetLocator>::resolved(
            [movie](const model::VideoElement&) { return std::optional<std::filesystem::path>(movie); });
    };
}

model::ComposedElement fullCanvasLayer(model::ComposableElementWrapper element, QSizeF size, std::int64_t duration,
    std::shared_ptr<model::Worker> worker, std::optional<common::ChromaFilter> key = std::nullopt)
{
    (void)size;
    return model::ComposedElement(1, std::move(key), std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(duration), 0, std::nullopt, 0,
        std::move(worker));
}

model::CompositionDocument documentOf(
    std::vector<model::ComposedElement> layers, QSizeF canvas, model::CaptureType type)
{
    return model::CompositionDocument(
        model::Composition(
            QRectF(QPointF(-canvas.width() / 2, -canvas.height() / 2), canvas), std::move(layers), QUuid::createUuid()),
        model::AspectRatio::ar16x9, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, type,
        std::nullopt, model::GifFrameRate::cs10, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, model::VideoFileFormat::mov, QPointF(), 1);
}

void BM_LiveRecording1080pFramesWrittenOverDelivered(benchmark::State& state)
{
    const std::string background = clip("background1080.mov", "1920x1080");
    auto source = std::make_unique<platform::media::SyntheticCaptureSource>();
    project_settings::CameraDevices devices;
    devices.discover(*source);
    camera::Camera camera(std::move(source), devices);
    camera.preferredVideoPreset = model::VideoPreset::hd1920x1080;
    bool sized = false;
    camera.configureSession(camera.captureDevice(model::CameraDevice::wideAngleCamera, model::CameraPosition::back))
        .then([&] { sized = true; });
    MainQueue::runUntil([&] { return sized; }, std::chrono::seconds(30));
    camera.startRunning();

    worker::WorkerServices workerServices;
    workerServices.camera = &camera;
    struct Located final : worker::StoredVideoSource {
        std::filesystem::path path;
        Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
        {
            return Promise<std::filesystem::path>::resolved(path);
        }
    };
    auto located = std::make_shared<Located>();
    located->path = background;
    workerServices.storedVideos = located;
    const QSizeF canvas(1024, 576);
    for (auto _ : state) {
        const model::VideoElement video(QUuid::createUuid(), QRectF(QPointF(0, 0), canvas), 600, {});
        const model::CameraElement cameraElement(QUuid::createUuid());
        auto document = documentOf(
            { fullCanvasLayer(
                  video, canvas, 600, worker::VideoElementWorker::create(QUuid::createUuid(), video, workerServices)),
                fullCanvasLayer(cameraElement, canvas, 600,
                    std::make_shared<worker::CameraElementWorker>(QUuid::createUuid(), cameraElement, workerServices),
                    common::ChromaFilter(true, QColor(0, 255, 0), 0.2F, 0.1F)) },
            canvas, model::CaptureType::video);
        auto host = std::make_shared<BenchHost>();
        platform::reactive::VirtualTimeScheduler clock;
        record::RecordingServices services(movieAt(background));
        services.camera = &camera;
        services.scheduler = &clock;
        services.temporaryFolder = scratch().path().toStdString();
        auto manager = record::RecordVideoManager::make(
            std::move(document), std::make_shared<memory_manager::MemoryManager>(), services);
        manager->client = host;
        (void)manager->recordVideo();
        MainQueue::runUntil([&] { return host->toolbar != nullptr; }, std::chrono::seconds(60));
        auto* toolbar = dynamic_cast<record::CountdownToolbarViewController*>(host->toolbar.get());
        clock.advanceBy(std::chrono::seconds(5));
        MainQueue::runUntil(
            [&] { return toolbar->stopButton()->isVisibleTo(toolbar->view()); }, std::chrono::seconds(60));
        MainQueue::runUntil([] { return false; }, std::chrono::seconds(10));
        toolbar->stopButton()->click();
        MainQueue::runUntil([&] { return host->previewShown; }, std::chrono::minutes(5));
        state.counters["delivered"] = manager->deliveredFrameCount();
        state.counters["written"] = manager->writtenFrameCount();
        state.counters["ratio"]
            = static_cast<double>(manager->writtenFrameCount()) / std::max(1, manager->deliveredFrameCount());
        state.counters["width"] = manager->outputSize().width();
        state.counters["height"] = manager->outputSize().height();
    }
}
BENCHMARK(BM_LiveRecording1080pFramesWrittenOverDelivered)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_OfflineGif480pBesideFfmpeg(benchmark::State& state)
{
    const std::string source = clip("gif480.mov", "854x480");
    worker::WorkerServices workerServices;
    struct Located final : worker::StoredVideoSource {
        std::filesystem::path path;
        Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
        {
            return Promise<std::filesystem::path>::resolved(path);
        }
    };
    auto located = std::make_shared<Located>();
    located->path = source;
    workerServices.storedVideos = located;
    const QSizeF canvas(854, 480);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state) {
        const auto ffmpeg = bench_support::runMeasured({ "ffmpeg", "-v", "error", "-y", "-i", source, "-vf",
            "fps=10,split[a][b];[a]palettegen[p];[b][p]paletteuse", "-loop", "0", file("ffmpeg.gif") });
        theirs.push_back(ffmpeg.wallSeconds);

        const model::VideoElement video(QUuid::createUuid(), QRectF(QPointF(0, 0), canvas), 600, {});
        auto document
            = documentOf({ fullCanvasLayer(video, canvas, 600,
                             worker::VideoElementWorker::create(QUuid::createUuid(), video, workerServices)) },
                canvas, model::CaptureType::gif);
        auto host = std::make_shared<BenchHost>();
        record::RecordingServices services(movieAt(source));
        services.temporaryFolder = scratch().path().toStdString();
        QElapsedTimer timer;
        timer.start();
        (void)record::recordGif(
            host, std::move(document), std::make_shared<memory_manager::MemoryManager>(), 854, 480, 10, services);
        MainQueue::runUntil([&] { return host->previewShown; }, std::chrono::minutes(10));
        ours.push_back(timer.elapsed() / 1000.0);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["ours_s"] = median(ours);
    state.counters["ffmpeg_s"] = median(theirs);
    state.counters["ratio"] = median(theirs) / median(ours);
}
BENCHMARK(BM_OfflineGif480pBesideFfmpeg)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
