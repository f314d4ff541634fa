#include "Record/OfflineMovieWriter.hpp"

#include "PassThroughLayer.hpp"
#include "Record/RecordErrors.hpp"
#include "ReadAheadProvider.hpp"
#include "YuvLayerStack.hpp"

#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenFrameQueue.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/RenderPipelineState.hpp>
#include <platform/gpu/TextureCache.hpp>
#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/SequentialYuvReader.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

namespace record {

using platform::async::MainQueue;
using platform::async::Promise;

struct OfflineMovieWriter::Session {
    model::Composition composition;
    // The layers drawn: all, or those above the first when it passes through.
    model::Composition drawn;
    // The first layer's pictures when it passes through (see PassThroughLayer.hpp), at `passThroughTimes`.
    std::shared_ptr<ReadAhead<platform::media::YuvPicture>> passThrough;
    std::vector<double> passThroughTimes;
    platform::media::YuvMatrix passThroughMatrix = platform::media::YuvMatrix::bt709;
    bool passThroughFullChroma = false; // 4:4:4, made 4:2:0 on the processor
    // The layers laid over it on the processor, in order (see YuvLayerStack.hpp); layers of one clip at the same
    // times share its reader.
    struct ProcessorLayer {
        std::filesystem::path clip;
        QSize clipSize;
        std::shared_ptr<ReadAhead<platform::media::YuvPicture>> pictures;
        std::vector<double> times;
        std::optional<ChromaKeyTerms> key;
    };
    std::vector<ProcessorLayer> processorLayers;
    // Where the bottom is built when it is 4:4:4 or has layers laid over it.
    std::unique_ptr<YuvLayerStack> stack;
    // The index in `drawn` of the layer that passes through as a cut-out (see PassThroughLayer.hpp).
    std::optional<std::size_t> cutOut;
    OfflineMovieSettings settings;
    sequential_video_reader::VideoAssetLocator locate;
    memory_manager::MemoryManager memory;
    struct ReadingWorker {
        std::shared_ptr<worker::VideoElementWorker> worker;
        bool wasLoaded = false; // before the write loaded it
    };
    std::vector<ReadingWorker> readingWorkers;
    std::shared_ptr<composition_audio_reader::CompositionAudioReader> audio;
    std::unique_ptr<platform::media::MovieWriter> writer;
    std::unique_ptr<metal_globals::OffscreenFrameQueue> frames;
    std::shared_ptr<platform::async::SerialQueue> writerQueue
        = std::make_shared<platform::async::SerialQueue>("com.plumo.plumo3.ReaderMovieWriter.writer");
    std::shared_ptr<common::Canceler> canceler;
    ProgressHandler progress;
    std::optional<platform::async::Resolver<std::filesystem::path>> resolver;
    std::int64_t frameCount = 0;
    std::int64_t nextFrame = 0;
    // Written on the writer queue, read on the main thread.
    std::mutex mutex;
    std::exception_ptr failure;
    std::int64_t audioFramesWritten = 0;

    Session(model::Composition c, OfflineMovieSettings s, sequential_video_reader::VideoAssetLocator l)
        : composition(std::move(c))
        , drawn(composition)
        , settings(std::move(s))
        , locate(std::move(l))
    {
    }

    [[nodiscard]] double tickOf(std::int64_t frame) const
    {
        return static_cast<double>(frame) * common_ticksPerFrame();
    }
    [[nodiscard]] double common_ticksPerFrame() const { return 60.0 / settings.framesPerSecond; }

    [[nodiscard]] std::exception_ptr failed()
    {
        const std::lock_guard lock(mutex);
        return failure;
    }
    void fail(std::exception_ptr error)
    {
        const std::lock_guard lock(mutex);
        if (!failure) {
            failure = std::move(error);
        }
    }
};

namespace {

using Session = OfflineMovieWriter::Session;

QTransform canvasToTarget(const QRectF& canvas)
{
    // Canvas points, y down, onto clip space, y up.
    return QTransform::fromTranslate(-canvas.center().x(), -canvas.center().y())
        * QTransform::fromScale(2.0 / canvas.width(), -2.0 / canvas.height());
}

// Sound of the mix up to `untilFrame` samples per channel, on the writer queue.
void appendAudio(Session& session, std::int64_t untilFrame)
{
    if (!session.audio) {
        return;
    }
    auto& reader = session.audio->audioReader();
    while (session.audioFramesWritten < untilFrame) {
        const auto wanted = static_cast<int>(std::min<std::int64_t>(4096, untilFrame - session.audioFramesWritten));
        const auto block = reader.read(wanted);
        if (block.frameCount == 0) {
            // The mix ended before the picture: the rest of the track is silence.
            const std::vector<float> silence(static_cast<std::size_t>(wanted) * 2, 0.0F);
            session.writer->appendAudioSamples(silence.data(), wanted);
            session.audioFramesWritten += wanted;
            continue;
        }
        session.writer->appendAudioSamples(block.samples.data(), block.frameCount);
        session.audioFramesWritten += block.frameCount;
    }
}

std::int64_t audioFramesAt(const Session& session, std::int64_t videoFrame)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(videoFrame)
        * platform::media::MixedAudioReader::sampleRate / session.settings.framesPerSecond));
}

// How long the writer queue waits for room at the encoder before a frame is dropped: the encoder takes a frame
// every few tens of milliseconds, far longer on a loaded machine, and a movie written offline should lose a frame
// only when the encoder has stalled.
constexpr int appendAttempts = 2000;
constexpr std::chrono::milliseconds appendInterval { 5 };

constexpr int encoderQueueCapacity = 2;

// The encoder sets the pace: x264 at preset medium spends several times a frame's decoding on encoding it. So a
// clip read during a write decodes on one thread (each further frame thread would hold pictures of its own), and
// one picture read ahead covers the read while the frame before is built.
constexpr int readerDecodeThreads = 1;
constexpr int readAheadDepth = 1;

// One encoder thread a core for a 1080p movie or larger: libx264's own choice, one and a half a core, holds
// frames for each thread beyond the cores (about 100 MiB at 1080p) for little speed. A smaller movie encodes in
// less time a frame, so fewer threads, in proportion to its area, keep ahead of the drawing; each one less holds
// a frame less (about 13 MiB at 720p, where four threads took no more time than eight).
int encoderThreads(QSize movieSize)
{
    constexpr double fullHdArea = 1920.0 * 1080.0;
    const double share = std::min(1.0, movieSize.width() * static_cast<double>(movieSize.height()) / fullHdArea);
    const auto cores = static_cast<double>(std::max(1U, std::thread::hardware_concurrency()));
    return std::max(1, static_cast<int>(std::ceil(cores * share)));
}

using Pictures = std::vector<std::shared_ptr<const platform::media::YuvPicture>>;

// On the writer queue: the bottom of frame `number` in YUV, the pictures it borrows from held in `held`; none when
// nothing passes through.
std::optional<platform::media::YuvPlanes> bottomPlanes(Session& session, std::int64_t number, Pictures& held)
{
    const auto index = static_cast<std::size_t>(number);
    const auto below = session.passThrough ? session.passThrough->item(session.passThroughTimes.at(index)) : nullptr;
    if (!below) {
        return std::nullopt;
    }
    held.push_back(below);
    if (!session.stack) {
        return below->planes;
    }
    session.stack->start(below->planes);
    for (const auto& layer : session.processorLayers) {
        auto picture = layer.pictures->item(layer.times.at(index));
        if (!picture) {
            continue; // before the clip's first picture, as its drawing would show nothing
        }
        const auto& planes = picture->planes;
        if (planes.size != below->planes.size || planes.fullChroma || planes.matrix != session.passThroughMatrix
            || planes.fullRange != below->planes.fullRange) {
            throw RecordException(RecordError::renderFailed, "a layer's pictures changed their layout");
        }
        session.stack->layOver(planes, layer.key ? &*layer.key : nullptr);
        held.push_back(std::move(picture));
    }
    return session.stack->planes();
}

// On the writer queue: frame `number` goes to the encoder, converted straight from the read-back buffer, if
// anything was drawn, over the bottom that passes through, if any.
void writeFrame(Session& session, const metal_globals::OffscreenFrameQueue::Frame* frame, std::int64_t number)
{
    if (frame != nullptr
        && (frame->width != session.settings.size.width() || frame->height != session.settings.size.height())) {
        throw RecordException(RecordError::renderFailed, "frame does not match the movie");
    }
    const double time = static_cast<double>(number) / session.settings.framesPerSecond;
    Pictures held;
    const auto below = bottomPlanes(session, number, held);
    if (below && frame != nullptr) {
        session.writer->appendRGBAOverYuvVideoFrameRetrying(
            frame->rgba, frame->bytesPerRow, *below, time, appendAttempts, appendInterval);
    } else if (below) {
        session.writer->appendYuvVideoFrameRetrying(*below, time, appendAttempts, appendInterval);
    } else if (frame != nullptr) {
        session.writer->appendRGBAVideoFrameRetrying(frame->rgba, frame->bytesPerRow, time, appendAttempts, appendInterval);
    } else {
        throw RecordException(RecordError::renderFailed, "the bottom layer has no picture");
    }
    appendAudio(session, audioFramesAt(session, number + 1));
}

// The readers of the layers that pass through end their threads.
void releasePictures(Session& session)
{
    session.passThrough.reset();
    session.processorLayers.clear();
}

// The video workers go back to their players, but only those that were loaded before the write: reopening a
// player (a decoder and a first frame) for a worker the write itself loaded would cost a decode per layer for
// nothing once the movie is done.
void releaseReadingWorkers(Session& session)
{
    for (const auto& reading : session.readingWorkers) {
        if (!reading.wasLoaded) {
            reading.worker->unload();
        }
        (void)reading.worker->detachPixelBufferProvider();
    }
}

void rejectAfterCancel(const std::shared_ptr<Session>& session, std::exception_ptr error)
{
    releasePictures(*session);
    session->memory.stopPlaying();
    releaseReadingWorkers(*session);
    if (session->resolver) {
        session->resolver->reject(std::move(error));
        session->resolver.reset();
    }
}

// The writer is cancelled behind the frames still in flight, and only then is the write rejected, however long a
// loaded machine takes: whoever hears of the cancel or the failure finds the partial file gone.
void endWithError(const std::shared_ptr<Session>& session, std::exception_ptr error)
{
    const auto cancelWriter = [session, error] {
        session->writerQueue->async([session, error] {
            if (session->writer) {
                session->writer->cancel();
            }
            MainQueue::async([session, error] { rejectAfterCancel(session, error); });
        });
    };
    if (session->frames) {
        session->frames->whenIdle().then(cancelWriter);
    } else {
        cancelWriter();
    }
}

void finish(const std::shared_ptr<Session>& session)
{
    if (session->frames) {
        session->frames->waitUntilIdle();
    }
    session->writerQueue->async([session] {
        try {
            appendAudio(*session, audioFramesAt(*session, session->frameCount));
            auto path = session->writer->finish();
            MainQueue::async([session, path] {
                releasePictures(*session);
                session->memory.stopPlaying();
                releaseReadingWorkers(*session);
                if (session->progress) {
                    session->progress(1.0);
                }
                if (session->resolver) {
                    session->resolver->fulfill(path);
                    session->resolver.reset();
                }
            });
        } catch (...) {
            auto error = std::current_exception();
            MainQueue::async([session, error] { endWithError(session, error); });
        }
    });
}

// Draws a layer's coverage out of what lies beneath it: what was there is kept times one minus the layer's alpha,
// so that over the opaque backdrop the read-back's alpha says how much of the layer's own picture shows.
std::shared_ptr<metal_globals::MetalRenderer> cuttingOut(std::shared_ptr<metal_globals::MetalRenderer> layer)
{
    auto render = [layer](platform::gpu::RenderCommandEncoder& encoder) {
        encoder.overrideBlending(platform::gpu::RenderCommandEncoder::BlendFactors {
            platform::gpu::BlendFactor::zero, platform::gpu::BlendFactor::oneMinusSourceAlpha });
        layer->renderBlock()(encoder);
        encoder.overrideBlending(std::nullopt);
    };
    auto compute = layer->computeBlock();
    return std::make_shared<metal_globals::MetalRenderer>(std::move(render), std::move(compute));
}

std::shared_ptr<metal_globals::MetalRenderer> frameRenderer(
    const Session& session, const worker::FrameRequest& request, double tick)
{
    if (!session.cutOut) {
        return worker::makeCompositionRenderer(session.drawn, request, tick);
    }
    const auto& layers = session.drawn.composedElements;
    std::vector<std::shared_ptr<metal_globals::MetalRenderer>> renderers;
    renderers.reserve(layers.size());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        auto renderer
            = worker::makeLayerRenderer(layers[index], request, tick - static_cast<double>(layers[index].startTick));
        if (renderer) {
            renderers.push_back(index == *session.cutOut ? cuttingOut(std::move(renderer)) : std::move(renderer));
        }
    }
    return worker::combinedRenderer(std::move(renderers));
}

void renderNextFrame(const std::shared_ptr<Session>& session)
{
    if (session->canceler && session->canceler->canceled()) {
        endWithError(session, std::make_exception_ptr(RecordException(RecordError::canceled)));
        return;
    }
    if (auto error = session->failed()) {
        endWithError(session, error);
        return;
    }
    if (session->nextFrame >= session->frameCount) {
        finish(session);
        return;
    }
    const std::int64_t frame = session->nextFrame++;
    const double tick = session->tickOf(frame);
    if (!session->frames) {
        // Nothing to draw: the frame is built on the writer queue alone, and the next once it is written, which
        // the encoder paces.
        session->writerQueue->async([session, frame] {
            try {
                writeFrame(*session, nullptr, frame);
            } catch (...) {
                session->fail(std::current_exception());
            }
            MainQueue::async([session] { renderNextFrame(session); });
        });
        if (session->progress) {
            session->progress(std::min(1.0, tick / std::max(1.0, session->composition.duration)));
        }
        return;
    }
    session->memory.advance(static_cast<std::int64_t>(std::floor(tick)));
    worker::FrameRequest request;
    request.parentTransform = canvasToTarget(session->composition.canvasFrame);
    request.picturesAtBuildTime = true;
    auto renderer = frameRenderer(*session, request, tick);
    session->frames->submit(
        std::move(renderer),
        [session](const std::optional<metal_globals::OffscreenFrameQueue::Frame>& drawn) {
            try {
                if (!drawn) {
                    throw RecordException(RecordError::renderFailed);
                }
                writeFrame(*session, &*drawn, static_cast<std::int64_t>(drawn->number));
            } catch (...) {
                session->fail(std::current_exception());
            }
        },
        session->writerQueue);
    if (session->progress) {
        session->progress(std::min(1.0, tick / std::max(1.0, session->composition.duration)));
    }
    // One frame per main-queue turn, so loads, seeks and the user interface keep running while it writes.
    MainQueue::async([session] { renderNextFrame(session); });
}

void start(const std::shared_ptr<Session>& session)
{
    const auto& settings = session->settings;
    platform::media::MovieWriterSettings writerSettings;
    writerSettings.outputPath = settings.outputPath;
    writerSettings.container = settings.container;
    writerSettings.codec = settings.codec;
    writerSettings.size = settings.size;
    writerSettings.frameRate = settings.framesPerSecond;
    writerSettings.crf = settings.crf;
    writerSettings.preset = settings.preset;
    if (session->passThrough) {
        // The movie takes the samples of the layer that passes through as they are, in its matrix.
        writerSettings.matrix = session->passThroughMatrix;
    }
    // The encoder keeps the frames its look-ahead needs; a longer queue before it only holds more pictures.
    writerSettings.videoQueueCapacity = encoderQueueCapacity;
    writerSettings.encoderThreads = encoderThreads(settings.size);
    if (session->audio) {
        writerSettings.audio = platform::media::AudioTrackSettings {};
    }
    session->writer = std::make_unique<platform::media::MovieWriter>(writerSettings);
    if (session->passThrough && session->drawn.composedElements.empty()) {
        renderNextFrame(session); // everything passes through: nothing to draw
        return;
    }
    using Backdrop = metal_globals::OffscreenFrameQueue::Backdrop;
    const Backdrop backdrop = session->cutOut ? Backdrop::opaqueBlack : Backdrop::transparent;
    session->frames = std::make_unique<metal_globals::OffscreenFrameQueue>(
        settings.size.width(), settings.size.height(), settings.framesInFlight, backdrop);
    renderNextFrame(session);
}

// A layer that may pass through: undrawn (the first layer, nothing changing it) or as a cut-out.
struct PassThroughCandidate {
    std::size_t index = 0;
    bool cutOut = false;
    std::filesystem::path clip;
};

std::vector<PassThroughCandidate> passThroughCandidates(const Session& session)
{
    std::vector<PassThroughCandidate> candidates;
    if (const auto clip = passThroughClip(session.composition, session.locate)) {
        candidates.push_back({ 0, false, *clip });
    }
    for (const std::size_t index : cutOutCandidates(session.composition)) {
        const auto* video = session.composition.composedElements[index].element.videoElement();
        if (const auto clip = session.locate(*video)) {
            candidates.push_back({ index, true, *clip });
        }
    }
    return candidates;
}

using YuvReader = std::shared_ptr<platform::media::SequentialYuvReader>;

void adoptPassThrough(Session& session, const PassThroughCandidate& candidate, YuvReader reader)
{
    if (candidate.cutOut) {
        session.cutOut = candidate.index;
    } else {
        session.drawn = withoutFirstLayers(session.composition, 1);
    }
    session.passThrough = std::make_shared<ReadAhead<platform::media::YuvPicture>>(
        [reader = std::move(reader)](double seconds) { return reader->picture(seconds); }, readAheadDepth);
}

// The layout of a clip's first picture, off the main thread; none when it is not 8-bit YUV in video range in a
// matrix the movie can be written in.
struct PictureLayout {
    platform::media::YuvMatrix matrix = platform::media::YuvMatrix::bt709;
    bool fullChroma = false;
};

platform::async::Promise<std::optional<PictureLayout>> firstPictureLayout(const YuvReader& reader, double first)
{
    return Promise<void>::resolved().then(platform::async::globalQueue(), [reader, first]() -> std::optional<PictureLayout> {
        try {
            const auto picture = reader->picture(first);
            if (!picture || picture->planes.fullRange
                || (picture->planes.matrix != platform::media::YuvMatrix::bt709
                    && picture->planes.matrix != platform::media::YuvMatrix::bt601)) {
                return std::nullopt;
            }
            return PictureLayout { picture->planes.matrix, picture->planes.fullChroma };
        } catch (const std::exception&) {
            return std::nullopt; // neither 8-bit 4:2:0 nor 4:4:4: drawn like the other layers
        }
    });
}

platform::async::Promise<YuvReader> openYuvReader(const std::filesystem::path& clip)
{
    return Promise<void>::resolved().then(platform::async::globalQueue(), [clip]() -> YuvReader {
        try {
            return std::make_shared<platform::media::SequentialYuvReader>(clip, readerDecodeThreads);
        } catch (const std::exception&) {
            return nullptr; // the layer's own reader meets the error, if it is one
        }
    });
}

// The layers laid over the bottom on the processor end at the first that cannot be: it and those above are drawn.
void endProcessorLayers(Session& session)
{
    if (!session.processorLayers.empty() || session.passThroughFullChroma) {
        session.stack = std::make_unique<YuvLayerStack>(session.settings.size);
    }
    session.drawn = withoutFirstLayers(session.composition, 1 + session.processorLayers.size());
}

void adoptProcessorLayer(Session& session, std::size_t index, Session::ProcessorLayer layer, const YuvReader& reader)
{
    const auto& filter = session.composition.composedElements[index].chromaFilter;
    if (filter && filter->enabled()) {
        layer.key = chromaKeyTerms(*filter, session.passThroughMatrix, false);
    }
    const auto shared = std::find_if(session.processorLayers.begin(), session.processorLayers.end(),
        [&](const Session::ProcessorLayer& other) { return other.clip == layer.clip && other.times == layer.times; });
    if (shared != session.processorLayers.end()) {
        layer.pictures = shared->pictures;
    } else {
        layer.pictures = std::make_shared<ReadAhead<platform::media::YuvPicture>>(
            [reader](double seconds) { return reader->picture(seconds); }, readAheadDepth);
    }
    session.processorLayers.push_back(std::move(layer));
}

// Adds the layers from `index` up that can be laid over the bottom on the processor: opaque 4:2:0 video in the
// bottom's matrix, one to one, keyed or not.
platform::async::Promise<void> addProcessorLayers(const std::shared_ptr<Session>& session, std::size_t index)
{
    const auto end = [session] {
        endProcessorLayers(*session);
        return Promise<void>::resolved();
    };
    const auto clip = processorLayerClip(session->composition, index, session->locate);
    if (!clip) {
        return end();
    }
    const QSize movieSize = session->settings.size;
    const auto timesFor = [session, index, movieSize](QSize clipSize) {
        return processorLayerTimes(session->composition, index, movieSize, clipSize, session->common_ticksPerFrame(),
            session->frameCount);
    };
    // A clip an earlier layer reads at the same times is not opened again.
    for (const auto& earlier : session->processorLayers) {
        if (earlier.clip == *clip) {
            if (auto times = timesFor(earlier.clipSize); times && *times == earlier.times) {
                Session::ProcessorLayer layer { *clip, earlier.clipSize, nullptr, std::move(*times), std::nullopt };
                adoptProcessorLayer(*session, index, std::move(layer), nullptr);
                return addProcessorLayers(session, index + 1);
            }
        }
    }
    return openYuvReader(*clip).then([session, index, clip = *clip, timesFor, end](const YuvReader& reader) -> Promise<void> {
        if (!reader) {
            return end();
        }
        auto times = timesFor(reader->naturalSize());
        if (!times) {
            return end();
        }
        const double first = times->front();
        return firstPictureLayout(reader, first)
            .then([session, index, clip, reader, end, times = std::move(*times)](
                      const std::optional<PictureLayout>& layout) -> Promise<void> {
                if (!layout || layout->fullChroma || layout->matrix != session->passThroughMatrix) {
                    return end();
                }
                Session::ProcessorLayer layer { clip, reader->naturalSize(), nullptr, times, std::nullopt };
                adoptProcessorLayer(*session, index, std::move(layer), reader);
                return addProcessorLayers(session, index + 1);
            });
    });
}

// Tries the candidates from `next` on, off the main thread where clips are opened and decoded, and keeps the first
// that passes through at every frame with 8-bit 4:2:0 pictures in a matrix the movie can be written in; every
// other layer is drawn like the rest.
platform::async::Promise<void> tryPassThrough(const std::shared_ptr<Session>& session,
    const std::shared_ptr<const std::vector<PassThroughCandidate>>& candidates, std::size_t next)
{
    if (next >= candidates->size()) {
        return Promise<void>::resolved();
    }
    const auto tryNext = [session, candidates, next] { return tryPassThrough(session, candidates, next + 1); };
    return openYuvReader((*candidates)[next].clip)
        .then([session, candidates, next, tryNext](const YuvReader& reader) -> Promise<void> {
            if (!reader) {
                return tryNext();
            }
            const PassThroughCandidate& candidate = (*candidates)[next];
            const QSize movieSize = session->settings.size;
            auto times = candidate.cutOut
                ? cutOutTimes(session->composition, candidate.index, movieSize, reader->naturalSize(),
                      session->common_ticksPerFrame(), session->frameCount)
                : passThroughTimes(session->composition, movieSize, reader->naturalSize(),
                      session->common_ticksPerFrame(), session->frameCount);
            if (!times) {
                return tryNext();
            }
            const double first = times->front();
            return firstPictureLayout(reader, first)
                .then([session, candidates, next, tryNext, reader, times = std::move(*times)](
                          const std::optional<PictureLayout>& layout) -> Promise<void> {
                    const PassThroughCandidate& candidate = (*candidates)[next];
                    // A 4:4:4 bottom becomes 4:2:0 on the processor; a cut-out's planes go under the read-back.
                    if (!layout || (layout->fullChroma && candidate.cutOut)) {
                        return tryNext();
                    }
                    session->passThroughTimes = times;
                    session->passThroughMatrix = layout->matrix;
                    session->passThroughFullChroma = layout->fullChroma;
                    adoptPassThrough(*session, candidate, reader);
                    return candidate.cutOut ? Promise<void>::resolved() : addProcessorLayers(session, 1);
                });
        });
}

platform::async::Promise<void> preparePassThrough(const std::shared_ptr<Session>& session)
{
    if (session->settings.codec == platform::media::VideoCodec::prores4444) {
        return Promise<void>::resolved(); // 4:4:4 with the drawing's alpha: every layer is drawn
    }
    auto candidates = std::make_shared<const std::vector<PassThroughCandidate>>(passThroughCandidates(*session));
    return tryPassThrough(session, candidates, 0);
}

} // namespace

OfflineMovieWriter::OfflineMovieWriter(
    model::Composition composition, OfflineMovieSettings settings, sequential_video_reader::VideoAssetLocator locate)
    : session_(std::make_shared<Session>(std::move(composition), std::move(settings), std::move(locate)))
{
}

OfflineMovieWriter::~OfflineMovieWriter() = default;

int OfflineMovieWriter::droppedFrameCount() const
{
    return session_->writer ? session_->writer->droppedFrameCount() : 0;
}

Promise<std::filesystem::path> OfflineMovieWriter::write(
    std::shared_ptr<common::Canceler> canceler, ProgressHandler progress)
{
    auto session = session_;
    auto [promise, resolver] = Promise<std::filesystem::path>::pending();
    session->resolver.emplace(resolver);
    session->canceler = std::move(canceler);
    session->progress = std::move(progress);
    if (session->settings.size.isEmpty() || session->composition.canvasFrame.isEmpty()) {
        resolver.reject(RecordException(RecordError::nothingToRecord));
        session->resolver.reset();
        return promise;
    }

    // Video layers read their frames in order while the movie is written, each clip decoded on a thread of its
    // own, a frame ahead of the drawing.
    // Layers given one reader (one clip at the same times) share its reads ahead and the textures of its frames.
    struct SharedReader {
        std::shared_ptr<ReadAheadProvider> frames;
        std::shared_ptr<platform::gpu::TextureCache> textures;
    };
    auto sharedReaders = std::make_shared<std::map<sequential_video_reader::PixelBufferProvider*, SharedReader>>();
    auto install = [session, sharedReaders](const model::ComposedElement& layer,
                       std::shared_ptr<sequential_video_reader::PixelBufferProvider> reader) {
        if (auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(layer.worker)) {
            auto& shared = (*sharedReaders)[reader.get()];
            if (!shared.frames) {
                shared.frames = std::make_shared<ReadAheadProvider>(std::move(reader), readAheadDepth);
                shared.textures = platform::gpu::TextureCache::create(
                    metal_globals::MetalGlobals::shared().device(), platform::gpu::TextureUsage::shaderRead);
            }
            video->attachPixelBufferProvider(shared.frames, 0, shared.textures);
            const bool wasLoaded = video->loadStatus() != model::LoadStatus::notLoaded;
            session->readingWorkers.push_back({ std::move(video), wasLoaded });
        }
    };
    session->frameCount = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(session->composition.duration / session->common_ticksPerFrame())));
    preparePassThrough(session)
        .then([session, install] {
            session->memory.setComposition(session->drawn);
            return sequential_video_reader::installReaders(
                session->drawn, 0, session->locate, install, readerDecodeThreads);
        })
        .then([session] {
            return composition_audio_reader::CompositionAudioReader::make(session->composition, 0, false,
                [session](const model::VideoElement& element) { return session->locate(element); });
        })
        .then([session](std::shared_ptr<composition_audio_reader::CompositionAudioReader> audio) {
            session->audio = std::move(audio);
            return session->memory.startPlaying(0);
        })
        .then([session] { start(session); })
        .catchError([session](std::exception_ptr error) { endWithError(session, std::move(error)); });
    return promise;
}

} // namespace record
