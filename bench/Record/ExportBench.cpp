// Exporting a 10-second 1080p30 composition to H.264 at preset medium, CRF 20: (a) one green-screen video layer
// keyed over a background video, (b) four keyed layers over it. The offline movie writer runs beside the ffmpeg
// command line doing the same (chromakey, overlay, libx264 at the same settings) on the same generated clips in
// the same run; "ratio" is the command line's wall time over ours, so above 1 we are faster.
//
// The stages are then timed alone on the same clips, per frame: decoding one stream to BGRA, uploading one frame,
// drawing the layers with the read-back, the read-back alone, converting to YUV 4:2:0 and encoding. The load
// average is printed before and after. Needs a display (scripts/with-display).
#include <Record/OfflineMovieWriter.hpp>

#include <Worker/ImageElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenFrameQueue.hpp>
#include <Model/RenderingModel.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using platform::async::MainQueue;
using platform::async::Promise;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int frameRate = 30;
constexpr std::int64_t ticks = 600; // 10 s at 60 ticks a second
constexpr int exportedFrames = 300;
constexpr int stageFrames = 60;
constexpr float keySimilarity = 0.2F;
constexpr float keyBlend = 0.1F;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const QTemporaryDir& scratch()
{
    static const QTemporaryDir folder;
    return folder;
}

std::filesystem::path scratchFile(const std::string& name)
{
    return std::filesystem::path(scratch().path().toStdString()) / name;
}

double runSeconds(const std::string& command)
{
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        return -1;
    }
    return secondsSince(start);
}

std::filesystem::path generatedClip(const std::string& name, const std::string& source)
{
    const auto path = scratchFile(name);
    if (!std::filesystem::exists(path)) {
        runSeconds("ffmpeg -v error -y -filter_complex '" + source
            + "' -c:v libx264 -preset fast -crf 20 -pix_fmt yuv420p '" + path.string() + "'");
    }
    return path;
}

// Moving detail over the whole frame.
const std::filesystem::path& backgroundClip()
{
    static const auto clip = generatedClip("background.mp4", "testsrc2=size=1920x1080:rate=30:duration=10");
    return clip;
}

// A moving picture in front of a green screen.
const std::filesystem::path& greenScreenClip()
{
    static const auto clip = generatedClip("greenscreen.mp4",
        "color=c=0x00FF00:size=1920x1080:rate=30:duration=10[screen];"
        "testsrc=size=720x720:rate=30:duration=10[subject];"
        "[screen][subject]overlay=x=200+60*t:y=180:shortest=1");
    return clip;
}

class Still final : public model::RenderingModel {
public:
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return ticks; }
    [[nodiscard]] QTransform transform(double) const override { return {}; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override
    {
        return std::pair { QTransform(), 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }
};

class ClipFiles final : public worker::StoredVideoSource {
public:
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement& element) override
    {
        return Promise<std::filesystem::path>::resolved(paths.at(element.id()));
    }
    std::map<QUuid, std::filesystem::path> paths;
};

class FixedPictures final : public worker::StoredImageSource {
public:
    Promise<QImage> loadImage(const model::ImageElement& element) override
    {
        return Promise<QImage>::resolved(pictures.at(element.id()));
    }
    std::map<QUuid, QImage> pictures;
};

const common::ChromaFilter greenKey(true, QColor(0, 255, 0), keySimilarity, keyBlend);
const QRectF canvas(-width / 2.0, -height / 2.0, width, height);
const QRectF elementBounds(0, 0, width, height);

model::ComposedElement layer(model::ComposableElementWrapper element, std::int64_t index, bool keyed,
    std::shared_ptr<model::Worker> worker)
{
    return model::ComposedElement(1, keyed ? std::optional(greenKey) : std::nullopt, std::nullopt,
        std::move(element), QUuid::createUuid(), false, index, nullptr, nullptr, std::make_shared<Still>(), 0,
        std::nullopt, 0, std::move(worker));
}

// The background video with `keyedLayers` green-screen video layers over it.
model::Composition videoComposition(int keyedLayers, ClipFiles& files, const worker::WorkerServices& services)
{
    std::vector<model::ComposedElement> layers;
    for (int index = 0; index <= keyedLayers; ++index) {
        const model::VideoElement video(QUuid::createUuid(), elementBounds, static_cast<double>(ticks), {});
        files.paths[video.id()] = index == 0 ? backgroundClip() : greenScreenClip();
        layers.push_back(layer(video, index, index > 0, worker::VideoElementWorker::create(QUuid::createUuid(), video, services)));
    }
    return model::Composition(canvas, std::move(layers), QUuid::createUuid());
}

std::string ffmpegCommand(int keyedLayers, const std::filesystem::path& output)
{
    std::string inputs = "-i '" + backgroundClip().string() + "'";
    std::string graph;
    std::string below = "[0:v]";
    for (int index = 1; index <= keyedLayers; ++index) {
        inputs += " -i '" + greenScreenClip().string() + "'";
        const std::string n = std::to_string(index);
        graph += "[" + n + ":v]chromakey=color=0x00FF00:similarity=" + std::to_string(keySimilarity)
            + ":blend=" + std::to_string(keyBlend) + "[k" + n + "];" + below + "[k" + n + "]overlay[o" + n + "];";
        below = "[o" + n + "]";
    }
    graph.pop_back();
    return "ffmpeg -v error -y " + inputs + " -filter_complex '" + graph + "' -map '" + below
        + "' -c:v libx264 -preset medium -crf 20 -pix_fmt yuv420p '" + output.string() + "'";
}

struct ExportOutcome {
    double seconds = -1;
    int dropped = 0;
};

ExportOutcome exportComposition(int keyedLayers)
{
    metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    auto files = std::make_shared<ClipFiles>();
    worker::WorkerServices services;
    services.imageCache = &cache;
    services.storedVideos = files;
    const auto composition = videoComposition(keyedLayers, *files, services);
    record::OfflineMovieSettings settings;
    settings.outputPath = scratchFile("plumo-" + std::to_string(keyedLayers) + ".mov");
    settings.size = QSize(width, height);
    settings.framesPerSecond = frameRate;
    settings.crf = 20;
    settings.preset = "medium";

    const auto start = Clock::now();
    record::OfflineMovieWriter writer(composition, settings,
        [files](const model::VideoElement& element) { return std::optional(files->paths.at(element.id())); });
    bool done = false;
    bool written = false;
    writer.write(std::make_shared<common::Canceler>())
        .then([&](const std::filesystem::path&) {
            written = true;
            done = true;
        })
        .catchError([&](const std::exception_ptr&) { done = true; });
    MainQueue::runUntil([&] { return done; }, std::chrono::minutes(20));
    ExportOutcome outcome;
    if (written) {
        outcome.seconds = secondsSince(start);
        outcome.dropped = writer.droppedFrameCount();
    }
    return outcome;
}

void ExportAgainstCommandLine(benchmark::State& state)
{
    const int keyedLayers = static_cast<int>(state.range(0));
    (void)backgroundClip(); // made before timing
    (void)greenScreenClip();
    for (auto _ : state) {
        const double command = runSeconds(ffmpegCommand(keyedLayers, scratchFile("ffmpeg.mov")));
        const auto ours = exportComposition(keyedLayers);
        if (command < 0 || ours.seconds < 0) {
            state.SkipWithError("an export failed");
            return;
        }
        state.SetIterationTime(ours.seconds);
        state.counters["plumo_s"] = ours.seconds;
        state.counters["ffmpeg_s"] = command;
        state.counters["ratio"] = command / ours.seconds;
        state.counters["ms_per_frame"] = 1000.0 * ours.seconds / exportedFrames;
        state.counters["dropped"] = ours.dropped;
    }
}

// Stages alone, milliseconds per frame.

double decodeMilliseconds()
{
    platform::media::SequentialFrameReader reader(greenScreenClip());
    const auto start = Clock::now();
    for (int index = 0; index < stageFrames; ++index) {
        benchmark::DoNotOptimize(reader.frame(static_cast<double>(index) / frameRate));
    }
    return 1000.0 * secondsSince(start) / stageFrames;
}

std::vector<std::shared_ptr<platform::gpu::PixelBuffer>> firstFrames(const std::filesystem::path& clip, int count)
{
    platform::media::SequentialFrameReader reader(clip);
    std::vector<std::shared_ptr<platform::gpu::PixelBuffer>> frames;
    for (int index = 0; index < count; ++index) {
        frames.push_back(reader.frame(static_cast<double>(index) / frameRate)->pixels);
    }
    return frames;
}

double uploadMilliseconds()
{
    const auto frames = firstFrames(greenScreenClip(), 4);
    platform::gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = platform::gpu::PixelFormat::bgra8Unorm;
    descriptor.width = width;
    descriptor.height = height;
    const auto texture = metal_globals::MetalGlobals::shared().device()->makeTexture(descriptor);
    const auto start = Clock::now();
    for (int index = 0; index < stageFrames; ++index) {
        const auto& frame = frames[static_cast<std::size_t>(index) % frames.size()];
        texture->replaceRegion(frame->baseAddress(), frame->bytesPerRow());
    }
    return 1000.0 * secondsSince(start) / stageFrames;
}

// The composition of the export with still pictures (its first frames) in place of the videos: drawing and
// reading back, one frame in flight so that nothing overlaps.
double drawMilliseconds(int keyedLayers, bool withLayers)
{
    metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    auto pictures = std::make_shared<FixedPictures>();
    worker::WorkerServices services;
    services.imageCache = &cache;
    services.storedImages = pictures;
    std::vector<model::ComposedElement> layers;
    if (withLayers) {
        const QImage background = firstFrames(backgroundClip(), 1).front()->toImage();
        const QImage subject = firstFrames(greenScreenClip(), 1).front()->toImage();
        for (int index = 0; index <= keyedLayers; ++index) {
            const model::ImageElement image(QUuid::createUuid(), elementBounds);
            pictures->pictures[image.id()] = index == 0 ? background : subject;
            auto worker = worker::ImageElementWorker::create(QUuid::createUuid(), image, services);
            bool loaded = false;
            worker->load(false).then([&](const model::LoadResult& result) { loaded = result.didLoad; });
            MainQueue::runUntil([&] { return loaded; }, std::chrono::seconds(30));
            layers.push_back(layer(image, index, index > 0, worker));
        }
    }
    const model::Composition composition(canvas, std::move(layers), QUuid::createUuid());
    worker::FrameRequest request;
    request.parentTransform = QTransform::fromScale(2.0 / width, -2.0 / height);
    metal_globals::OffscreenFrameQueue frames(width, height, 1);
    const auto drawOne = [&] {
        frames.submit(worker::makeCompositionRenderer(composition, request, 0),
            [](const std::optional<metal_globals::OffscreenFrameQueue::Frame>& frame) {
                benchmark::DoNotOptimize(frame);
            });
        frames.waitUntilIdle();
    };
    drawOne(); // textures made and uploaded before timing
    const auto start = Clock::now();
    for (int index = 0; index < stageFrames; ++index) {
        drawOne();
    }
    return 1000.0 * secondsSince(start) / stageFrames;
}

// RGBA to YUV 4:2:0 over the cores, as the writer converts.
double convertMilliseconds()
{
    const auto frames = firstFrames(backgroundClip(), 1);
    const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> context(sws_alloc_context(), &sws_freeContext);
    av_opt_set_int(context.get(), "srcw", width, 0);
    av_opt_set_int(context.get(), "srch", height, 0);
    av_opt_set_int(context.get(), "src_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(context.get(), "dstw", width, 0);
    av_opt_set_int(context.get(), "dsth", height, 0);
    av_opt_set_int(context.get(), "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(context.get(), "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(context.get(), "threads", 0, 0);
    const auto freeFrame = [](AVFrame* frame) { av_frame_free(&frame); };
    const std::unique_ptr<AVFrame, decltype(freeFrame)> yuv(av_frame_alloc(), freeFrame);
    if (sws_init_context(context.get(), nullptr, nullptr) < 0 || !yuv) {
        return -1;
    }
    yuv->format = AV_PIX_FMT_YUV420P;
    yuv->width = width;
    yuv->height = height;
    if (av_frame_get_buffer(yuv.get(), 0) < 0) {
        return -1;
    }
    const auto* source = reinterpret_cast<const std::uint8_t*>(frames.front()->baseAddress());
    const std::uint8_t* planes[4] = { source, nullptr, nullptr, nullptr };
    const int strides[4] = { frames.front()->bytesPerRow(), 0, 0, 0 };
    const auto start = Clock::now();
    for (int index = 0; index < stageFrames; ++index) {
        sws_scale(context.get(), planes, strides, 0, height, yuv->data, yuv->linesize);
    }
    return 1000.0 * secondsSince(start) / stageFrames;
}

// Conversion and libx264 medium CRF 20 as the writer runs them, on 150 decoded frames of the background.
double convertAndEncodeMilliseconds()
{
    const auto frames = firstFrames(backgroundClip(), 150);
    platform::media::MovieWriterSettings settings;
    settings.outputPath = scratchFile("encoded.mov");
    settings.size = QSize(width, height);
    settings.frameRate = frameRate;
    const auto start = Clock::now();
    platform::media::MovieWriter writer(settings);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        writer.appendVideoFrameRetrying(frames[index], static_cast<double>(index) / frameRate, 100000,
            std::chrono::milliseconds(1));
    }
    writer.finish();
    return 1000.0 * secondsSince(start) / static_cast<double>(frames.size());
}

void Stages(benchmark::State& state)
{
    const int keyedLayers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double decode = decodeMilliseconds();
        const double upload = uploadMilliseconds();
        const double draw = drawMilliseconds(keyedLayers, true);
        const double readBack = drawMilliseconds(keyedLayers, false);
        const double convert = convertMilliseconds();
        const double encode = convertAndEncodeMilliseconds() - convert;
        state.counters["decode_ms_per_stream"] = decode;
        state.counters["upload_ms_per_layer"] = upload;
        state.counters["render_ms"] = draw - readBack;
        state.counters["readback_ms"] = readBack;
        state.counters["convert_ms"] = convert;
        state.counters["encode_ms"] = encode;
    }
}

BENCHMARK(ExportAgainstCommandLine)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Stages)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
