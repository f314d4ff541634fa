#include "Record/RecordVideoManager.hpp"

#include "CompositionFrames.hpp"
#include "EndWithHost.hpp"
#include "HostCountdown.hpp"
#include "PreviewToolbarButton.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/ExportVideoToolbarViewController.hpp>
#include <Record/MovieExportFormat.hpp>
#include <Record/PreviewVideoManager.hpp>
#include <Record/RecordErrors.hpp>
#include <Record/RecordingErrors.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Camera/Camera.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenFrameQueue.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace record {

using platform::async::MainQueue;
using platform::async::Promise;
using platform::reactive::Unit;

namespace {

constexpr int liveFramesPerSecond = 30;
constexpr int movieSampleRate = 44100;
// A frame waits on the writer's queue for room at the encoder (at most this long, should it stall)...
constexpr int appendAttempts = 2000;
constexpr std::chrono::milliseconds appendInterval { 5 };
// ... and a camera frame is dropped before the main thread while a second of frames already waits for it.
constexpr int maximumWaitingFrames = liveFramesPerSecond;

// The samples of `audio` as interleaved stereo at the movie's rate (nearest sample where the rates differ).
std::vector<float> movieSamples(const platform::media::CapturedAudio& audio)
{
    const int channels = std::max(1, audio.channelCount);
    const auto frames = static_cast<std::int64_t>(audio.interleaved.size()) / channels;
    const int rate = audio.sampleRate > 0 ? audio.sampleRate : movieSampleRate;
    const auto outFrames = frames * movieSampleRate / rate;
    std::vector<float> stereo(static_cast<std::size_t>(outFrames) * 2);
    for (std::int64_t i = 0; i < outFrames; ++i) {
        const auto source = std::min(frames - 1, i * rate / movieSampleRate);
        const float left = audio.interleaved[static_cast<std::size_t>(source * channels)];
        const float right = channels > 1 ? audio.interleaved[static_cast<std::size_t>(source * channels + 1)] : left;
        stereo[static_cast<std::size_t>(2 * i)] = left;
        stereo[static_cast<std::size_t>(2 * i + 1)] = right;
    }
    return stereo;
}

std::exception_ptr asWriterFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RecordException& recording) {
        if (recording.code() == RecordError::canceled) {
            return error;
        }
        return std::make_exception_ptr(
            RecordVideoException(RecordVideoError::writerFailed, std::string(recording.what())));
    } catch (const std::exception& other) {
        return std::make_exception_ptr(RecordVideoException(RecordVideoError::writerFailed, std::string(other.what())));
    } catch (...) {
        return error;
    }
}

} // namespace

std::shared_ptr<RecordVideoManager> RecordVideoManager::make(model::CompositionDocument document,
    std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
    AudioOutputFactory makeAudioOutput)
{
    return std::shared_ptr<RecordVideoManager>(new RecordVideoManager(
        std::move(document), std::move(memoryManager), std::move(services), std::move(makeAudioOutput)));
}

RecordVideoManager::RecordVideoManager(model::CompositionDocument document,
    std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
    AudioOutputFactory makeAudioOutput)
    : document_(std::move(document))
    , memory_(std::move(memoryManager))
    , services_(std::move(services))
    , makeAudioOutput_(std::move(makeAudioOutput))
{
    const project_settings::CompositionDocumentSettings settings(document_);
    const auto size = project_settings::videoOutputSize(settings);
    // Encoders take even sizes only.
    outputSize_ = QSize(static_cast<int>(size.width) & ~1, static_cast<int>(size.height) & ~1);
}

RecordVideoManager::~RecordVideoManager()
{
    if (isRecordingLive_) {
        services_.cameraDevice().setSampleConsumers({}, {});
    }
}

std::shared_ptr<RecordAndCaptureClient> RecordVideoManager::host() const
{
    auto host = client.lock();
    if (!host && canceler_->canceled()) {
        throw RecordException(RecordError::canceled);
    }
    if (!host) {
        throw RecordVideoException(RecordVideoError::nilClient);
    }
    return host;
}

std::filesystem::path RecordVideoManager::newMovieFile() const
{
    const auto format = document_.videoFileFormat.value_or(app_settings::AppSettings::shared().videoFileFormat());
    return services_.newTemporaryFile(movieExportFormat(format).fileExtension.c_str());
}

Promise<void> RecordVideoManager::recordVideo()
{
    auto self = shared_from_this();
    auto kept = std::make_shared<std::exception_ptr>();
    return Promise<void>::resolved()
        .then([self] { return self->services_.locateVideos()(self->document_.composition); })
        .then([self](const sequential_video_reader::VideoAssetLocator& locate) {
            self->locateVideo_ = locate;
            return composition_audio_reader::CompositionAudioReader::make(self->document_.composition, 0, true, locate);
        })
        .then([self](std::shared_ptr<composition_audio_reader::CompositionAudioReader> reader) {
            self->audioReader_ = std::move(reader);
            const auto host = self->host();
            endWithHost(*host, self, &RecordVideoManager::hostGoingAway, self->disposeBag_);
            host->prepareForRecording();
            return worker::containsCameraElement(self->document_.composition) ? self->recordLive()
                                                                              : self->recordOffline();
        })
        .then([self](const std::filesystem::path& movie) { return self->preview(movie); })
        .recover([kept](std::exception_ptr error) { *kept = std::move(error); })
        .then([self, kept] {
            if (self->isRecordingLive_) {
                self->endLiveCapture();
            }
            return runClosingStage(self->client, self->document_, self->memory_, *kept, self->services_.presentAlert);
        })
        .then([self] {
            self->disposeBag_.dispose();
            self->previewDoneResolver_.reset();
            self->previewVideoManager_.reset();
        });
}

Promise<std::filesystem::path> RecordVideoManager::recordOffline()
{
    auto self = shared_from_this();
    auto toolbar = std::make_shared<ExportVideoToolbarViewController>();
    exportToolbar_ = toolbar;
    toolbar->setProgress(0);
    toolbar->cancelButtonObservable()
        .subscribe([canceler = canceler_](Unit) { canceler->cancel(); })
        .disposed(disposeBag_);
    return host()
        ->showToolbar(toolbar)
        .then([self] {
            const auto format = movieExportFormat(
                self->document_.videoFileFormat.value_or(app_settings::AppSettings::shared().videoFileFormat()));
            OfflineMovieSettings settings;
            settings.outputPath = self->newMovieFile();
            settings.container = format.container;
            settings.codec = format.codec;
            settings.size = self->outputSize_;
            self->offlineWriter_ = std::make_unique<OfflineMovieWriter>(
                self->document_.composition, std::move(settings), self->locateVideo_);
            const std::weak_ptr<RecordVideoManager> weak = self;
            return self->offlineWriter_->write(self->canceler_, [weak](double progress) {
                if (const auto manager = weak.lock()) {
                    manager->exportToolbar_->setProgress(static_cast<float>(progress));
                    manager->currentTick_ = progress * manager->document_.composition.duration;
                }
            });
        })
        .recover([](std::exception_ptr error) -> Promise<std::filesystem::path> {
            return Promise<std::filesystem::path>::rejected(asWriterFailure(std::move(error)));
        });
}

Promise<std::filesystem::path> RecordVideoManager::recordLive()
{
    auto self = shared_from_this();
    countdownToolbar_ = std::make_shared<CountdownToolbarViewController>(*services_.scheduler);
    return countDownOnHost(*host(), countdownToolbar_, QStringLiteral("Recording in:"), 5, true)
        .then([self] { return self->memory_->startPlaying(0); })
        .then([self] { return self->startLiveRecording(); });
}

Promise<std::filesystem::path> RecordVideoManager::startLiveRecording()
{
    if (canceler_->canceled()) {
        throw RecordException(RecordError::canceled);
    }
    const auto format
        = movieExportFormat(document_.videoFileFormat.value_or(app_settings::AppSettings::shared().videoFileFormat()));
    platform::media::MovieWriterSettings settings;
    settings.outputPath = newMovieFile();
    settings.container = format.container;
    settings.codec = format.codec;
    settings.size = outputSize_;
    settings.frameRate = liveFramesPerSecond;
    settings.preset = "veryfast";
    settings.audio = platform::media::AudioTrackSettings { movieSampleRate, 2 };
    liveWriter_ = std::make_shared<platform::media::MovieWriter>(std::move(settings));
    try {
        liveFrames_ = std::make_unique<metal_globals::OffscreenFrameQueue>(
            outputSize_.width(), outputSize_.height(), metal_globals::OffscreenFrameQueue::maximumFramesInFlight);
    } catch (const std::exception& error) {
        throw RecordVideoException(RecordVideoError::writerFailed, std::string(error.what()));
    }
    cameraTextures_ = platform::gpu::TextureCache::create(
        metal_globals::MetalGlobals::shared().device(), platform::gpu::TextureUsage::shaderRead);

    auto [stopped, resolver] = Promise<void>::pending();
    stopResolver_ = resolver;
    isRecordingLive_ = true;
    const std::weak_ptr<RecordVideoManager> weak = shared_from_this();
    // The camera's queues hand the samples over; everything else happens on the main queue, in their order.
    services_.cameraDevice().setSampleConsumers(
        [weak, queued = framesQueuedForMain_, dropped = framesDroppedBeforeMain_](
            const platform::media::CapturedVideoFrame& frame) {
            // A main thread a second behind the camera loses frames rather than falling further behind.
            if (queued->load() >= maximumWaitingFrames) {
                ++*dropped;
                return;
            }
            ++*queued;
            MainQueue::async([weak, frame, queued] {
                --*queued;
                if (const auto self = weak.lock()) {
                    self->drawLiveFrame(frame);
                }
            });
        },
        [weak](const platform::media::CapturedAudio& audio) {
            MainQueue::async([weak, audio] {
                if (const auto self = weak.lock()) {
                    self->liveAudio(audio);
                }
            });
        });
    countdownToolbar_->stopButtonObservable()
        .take(1)
        .subscribe([weak](Unit) {
            if (const auto self = weak.lock(); self && self->stopResolver_) {
                // The camera is let go at the tap: the frames still queued for the main thread are not drawn, and
                // the finishing waits behind none of them.
                self->endLiveCapture();
                self->countdownToolbar_->stopButton()->setEnabled(false);
                self->stopResolver_->fulfill();
                self->stopResolver_.reset();
            }
        })
        .disposed(disposeBag_);
    auto self = shared_from_this();
    return stopped.then([self] { return self->stopLiveRecording(); });
}

void RecordVideoManager::drawLiveFrame(const platform::media::CapturedVideoFrame& frame)
{
    if (!isRecordingLive_ || !frame.pixels) {
        return;
    }
    // Tick 0 is the first camera frame after the countdown; everything after runs on the camera's timestamps.
    if (!startHostTime_) {
        startHostTime_ = frame.hostTime;
    }
    const double seconds = frame.hostTime - *startHostTime_;
    if (seconds < 0) {
        return;
    }
    ++deliveredFrames_;
    currentTick_ = seconds * 60;
    // Whole ticks, without losing one to the rounding of the timestamps' difference.
    const auto wholeTick = static_cast<std::int64_t>(std::floor(currentTick_ + 1e-6));
    memory_->advance(wholeTick);
    const auto cameraFrame = cameraTextures_->makeTexture(frame.pixels, platform::gpu::PixelFormat::bgra8Unorm,
        static_cast<int>(frame.pixels->width()), static_cast<int>(frame.pixels->height()), 0);
    if (cameraFrame.texture) {
        consumeTexture(cameraFrame.texture->texture());
    }
    countdownToolbar_->timeLabelView()->setTick(static_cast<int>(wholeTick));
    worker::FrameRequest request;
    request.parentTransform = canvasToTarget(document_.composition.canvasFrame);
    request.picturesAtBuildTime = true;
    if (cameraFrame.texture) {
        request.pictureTexture = cameraFrame.texture->texture();
    }
    // The writer's queue takes the read-back frames in their order and waits for room at the encoder, so the main
    // thread never does; while every frame in flight is still drawing or waiting for the encoder, this one is lost
    // (the next one's timestamp keeps the movie's clock).
    ++*waitingFrames_;
    const bool queued = liveFrames_->trySubmit(
        worker::makeCompositionRenderer(document_.composition, request, currentTick_),
        [writer = liveWriter_, seconds, written = writtenFrames_, waiting = waitingFrames_, canceler = canceler_](
            const std::optional<metal_globals::OffscreenFrameQueue::Frame>& drawn) {
            try {
                // A cancelled writer takes nothing more.
                if (drawn && !canceler->canceled()
                    && writer->appendRGBAVideoFrameRetrying(
                        drawn->rgba, drawn->bytesPerRow, seconds, appendAttempts, appendInterval)) {
                    ++*written;
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "Recording a frame: %s\n", error.what());
            }
            --*waiting;
        },
        writerQueue_);
    if (!queued) {
        --*waitingFrames_;
    }
}

void RecordVideoManager::liveAudio(const platform::media::CapturedAudio& audio)
{
    if (!isRecordingLive_ || !startHostTime_ || audio.interleaved.empty()) {
        return;
    }
    std::vector<float> samples = movieSamples(audio);
    // Where these samples belong on the movie's timeline: a gap before them is silence, samples before what is
    // written already (or before tick 0) are dropped.
    auto first = static_cast<std::int64_t>(std::llround((audio.hostTime - *startHostTime_) * movieSampleRate));
    if (first > audioFramesWritten_) {
        appendSilence(first - audioFramesWritten_);
    }
    const auto skip
        = std::min<std::int64_t>(audioFramesWritten_ - first, static_cast<std::int64_t>(samples.size() / 2));
    const auto count = static_cast<std::int64_t>(samples.size() / 2) - skip;
    if (count > 0) {
        samples.erase(samples.begin(), samples.begin() + 2 * skip);
        writerQueue_->async([writer = liveWriter_, samples = std::move(samples), count] {
            writer->appendAudioSamples(samples.data(), static_cast<int>(count));
        });
        audioFramesWritten_ += count;
    }
}

void RecordVideoManager::endLiveCapture()
{
    isRecordingLive_ = false;
    services_.cameraDevice().setSampleConsumers({}, {});
}

void RecordVideoManager::hostGoingAway()
{
    // The offline writer and a countdown that has yet to end see the flag; so do the frames still on their way to
    // the live writer.
    canceler_->cancel();
    if (isRecordingLive_) {
        endLiveCapture();
    }
    // No frame may still be drawing once the host, and perhaps the process with its GPU device, is gone: the queue
    // waits for the frames in flight (the cancelled writer takes none of them) and stops its render thread.
    liveFrames_.reset();
    if (stopResolver_) {
        // Behind every sample already queued, so that nothing is appended after it.
        writerQueue_->async([writer = liveWriter_] { writer->cancel(); });
        stopResolver_->reject(RecordException(RecordError::canceled));
        stopResolver_.reset();
    }
    // A preview left open ends with its host too.
    if (previewDoneResolver_) {
        previewDoneResolver_->reject(RecordException(RecordError::canceled));
        previewDoneResolver_.reset();
    }
}

Promise<std::filesystem::path> RecordVideoManager::stopLiveRecording()
{
    endLiveCapture();
    if (!liveFrames_) {
        throw RecordException(RecordError::canceled);
    }
    // Every frame drawn so far reaches the writer's queue before its finish; the main thread goes on meanwhile.
    auto self = shared_from_this();
    return liveFrames_->whenIdle().then([self] { return self->finishLiveMovie(); });
}

Promise<std::filesystem::path> RecordVideoManager::finishLiveMovie()
{
    // One sound track over the whole picture.
    const auto end
        = static_cast<std::int64_t>(std::llround((currentTick_ / 60 + 1.0 / liveFramesPerSecond) * movieSampleRate));
    if (end > audioFramesWritten_) {
        appendSilence(end - audioFramesWritten_);
    }
    auto [finished, resolver] = Promise<std::filesystem::path>::pending();
    writerQueue_->async([writer = liveWriter_, resolver = resolver, written = writtenFrames_] {
        try {
            if (*written == 0) {
                writer->cancel();
                throw std::runtime_error("no camera frame arrived");
            }
            auto path = writer->finish();
            MainQueue::async([resolver, path] { resolver.fulfill(path); });
        } catch (const std::exception& error) {
            std::string detail = error.what();
            MainQueue::async(
                [resolver, detail] { resolver.reject(RecordVideoException(RecordVideoError::writerFailed, detail)); });
        }
    });
    return finished;
}

void RecordVideoManager::appendSilence(std::int64_t frames)
{
    writerQueue_->async([writer = liveWriter_, frames] {
        const std::vector<float> silence(static_cast<std::size_t>(frames) * 2, 0.0F);
        writer->appendAudioSamples(silence.data(), static_cast<int>(frames));
    });
    audioFramesWritten_ += frames;
}

void RecordVideoManager::consumeTexture(std::shared_ptr<platform::gpu::Texture> texture)
{
    if (const auto host = client.lock(); host && texture) {
        host->showTexture(texture, host->textureTransform(texture->width(), texture->height()));
    }
}

Promise<void> RecordVideoManager::preview(const std::filesystem::path& movie)
{
    auto self = shared_from_this();
    previewVideoManager_ = PreviewVideoManager::make(document_, audioReader_, movie, makeAudioOutput_);
    return previewVideoManager_->loadAsset()
        .then([self] {
            const auto manager = self->previewVideoManager_;
            if (!manager) {
                throw RecordVideoException(RecordVideoError::nilPreviewVideoManager);
            }
            return self->host()->showPreview(manager->toolbarViewController(), manager->canvasViewController(),
                static_cast<double>(self->outputSize_.width()) / self->outputSize_.height());
        })
        .then([self] {
            const auto manager = self->previewVideoManager_;
            if (!manager) {
                throw RecordVideoException(RecordVideoError::nilPreviewVideoManager);
            }
            // The host went while the preview came up: it shows on no screen, and nothing would end its wait.
            if (self->client.expired()) {
                throw RecordException(RecordError::canceled);
            }
            manager->showReadyMessage();
            auto [done, resolver] = Promise<void>::pending();
            self->previewDoneResolver_ = resolver;
            manager->doneObservable()
                .take(1)
                .subscribe([resolver = resolver](Unit) { resolver.fulfill(); })
                .disposed(self->disposeBag_);
            return done;
        });
}

} // namespace record
