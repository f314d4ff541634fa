#include "Record/RecordVideoManager.hpp"

#include "CompositionFrames.hpp"
#include "EndWithHost.hpp"
#include "HostCountdown.hpp"
#include "LiveFrameBuffer.hpp"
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

#include <algorithm>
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
// ... and a second of camera frames waits to be drawn; beyond that the buffer thins them evenly.
constexpr std::size_t bufferedCameraFrames = liveFramesPerSecond;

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
    liveBuffer_ = std::make_shared<LiveFrameBuffer>(bufferedCameraFrames);

    auto [stopped, resolver] = Promise<void>::pending();
    stopResolver_ = resolver;
    isRecordingLive_ = true;
    isWritingLive_ = true;
    const std::weak_ptr<RecordVideoManager> weak = shared_from_this();
    // Frames wait in the buffer, off the main queue, until the frame queue has room for them; the sound goes to
    // the main queue in its order.
    services_.cameraDevice().setSampleConsumers(
        [buffer = liveBuffer_, wake = livePumpWaker()](const platform::media::CapturedVideoFrame& frame) {
            if (frame.pixels && buffer->push(frame)) {
                wake();
            }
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
                // The camera is let go at the tap; the frames it delivered before still go into the movie.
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

int RecordVideoManager::deliveredFrameCount() const
{
    return liveBuffer_ ? liveBuffer_->pushedCount() : 0;
}

double RecordVideoManager::largestCameraGap() const
{
    return liveBuffer_ ? liveBuffer_->largestPushGap() : 0;
}

int RecordVideoManager::waitingFrameCount() const
{
    const auto buffered = liveBuffer_ ? static_cast<int>(liveBuffer_->size()) : 0;
    return buffered + (heldLiveFrame_ ? 1 : 0) + framesInFlight_->load();
}

std::function<void()> RecordVideoManager::livePumpWaker()
{
    return [weak = std::weak_ptr<RecordVideoManager>(shared_from_this()), scheduled = livePumpScheduled_] {
        if (!scheduled->exchange(true)) {
            MainQueue::async([weak] {
                if (const auto self = weak.lock()) {
                    self->pumpLiveFrames();
                }
            });
        }
    };
}

void RecordVideoManager::pumpLiveFrames()
{
    livePumpScheduled_->store(false);
    if (!isWritingLive_ || !liveFrames_ || canceler_->canceled()) {
        return;
    }
    // The host shows the newest frame, however far the movie's frames are behind it.
    std::optional<platform::media::CapturedVideoFrame> shown = liveBuffer_->newest();
    std::shared_ptr<platform::gpu::Texture> shownTexture;
    if (shown && (!lastShownHostTime_ || shown->hostTime > *lastShownHostTime_)) {
        shownTexture = cameraTexture(*shown);
        showLiveFrame(*shown, shownTexture);
    }
    while (submitHeldLiveFrame()) {
        auto frame = liveBuffer_->take();
        if (!frame) {
            break;
        }
        const bool isShown = shown && shownTexture && frame->pixels == shown->pixels;
        buildLiveFrame(*frame, isShown ? shownTexture : cameraTexture(*frame));
    }
    if (drainedResolver_ && !heldLiveFrame_ && liveBuffer_->size() == 0) {
        const auto drained = *drainedResolver_;
        drainedResolver_.reset();
        drained.fulfill();
    }
}

std::shared_ptr<platform::gpu::Texture> RecordVideoManager::cameraTexture(
    const platform::media::CapturedVideoFrame& frame) const
{
    const auto made = cameraTextures_->makeTexture(frame.pixels, platform::gpu::PixelFormat::bgra8Unorm,
        static_cast<int>(frame.pixels->width()), static_cast<int>(frame.pixels->height()), 0);
    return made.texture ? made.texture->texture() : nullptr;
}

void RecordVideoManager::showLiveFrame(
    const platform::media::CapturedVideoFrame& frame, const std::shared_ptr<platform::gpu::Texture>& texture)
{
    lastShownHostTime_ = frame.hostTime;
    // Tick 0 is the first camera frame after the countdown; everything after runs on the camera's timestamps.
    currentTick_ = (frame.hostTime - liveBuffer_->startTime().value_or(frame.hostTime)) * 60;
    if (texture) {
        consumeTexture(texture);
    }
    // Whole ticks, without losing one to the rounding of the timestamps' difference.
    countdownToolbar_->timeLabelView()->setTick(static_cast<int>(std::floor(currentTick_ + 1e-6)));
}

void RecordVideoManager::buildLiveFrame(
    const platform::media::CapturedVideoFrame& frame, const std::shared_ptr<platform::gpu::Texture>& texture)
{
    const double seconds = frame.hostTime - liveBuffer_->startTime().value_or(frame.hostTime);
    const double tick = seconds * 60;
    memory_->advance(static_cast<std::int64_t>(std::floor(tick + 1e-6)));
    worker::FrameRequest request;
    request.parentTransform = canvasToTarget(document_.composition.canvasFrame);
    request.picturesAtBuildTime = true;
    request.pictureTexture = texture;
    heldLiveFrame_ = HeldLiveFrame { worker::makeCompositionRenderer(document_.composition, request, tick), seconds };
}

bool RecordVideoManager::submitHeldLiveFrame()
{
    if (!heldLiveFrame_) {
        return true;
    }
    // The writer's queue takes the read-back frames in their order and waits for room at the encoder, so the main
    // thread never does. A frame that finds every frame in flight stays held: the writer's queue asks for another
    // pass as each frame leaves it.
    ++*framesInFlight_;
    const bool queued = liveFrames_->trySubmit(
        heldLiveFrame_->renderer,
        [writer = liveWriter_, seconds = heldLiveFrame_->seconds, written = writtenFrames_,
            lastWritten = lastWrittenSeconds_, inFlight = framesInFlight_, canceler = canceler_,
            wake = livePumpWaker()](const std::optional<metal_globals::OffscreenFrameQueue::Frame>& drawn) {
            try {
                // A cancelled writer takes nothing more.
                if (drawn && !canceler->canceled()
                    && writer->appendRGBAVideoFrameRetrying(
                        drawn->rgba, drawn->bytesPerRow, seconds, appendAttempts, appendInterval)) {
                    ++*written;
                    lastWritten->store(seconds);
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "Recording a frame: %s\n", error.what());
            }
            --*inFlight;
            wake();
        },
        writerQueue_);
    if (!queued) {
        --*framesInFlight_;
        return false;
    }
    heldLiveFrame_.reset();
    return true;
}

void RecordVideoManager::liveAudio(const platform::media::CapturedAudio& audio)
{
    const auto start = liveBuffer_ ? liveBuffer_->startTime() : std::nullopt;
    if (!isWritingLive_ || !start || audio.interleaved.empty()) {
        return;
    }
    std::vector<float> samples = movieSamples(audio);
    // Where these samples belong on the movie's timeline: a gap before them is silence, samples before what is
    // placed already (or before tick 0) are dropped.
    const auto placed = audioFramesWritten_ + static_cast<std::int64_t>(heldAudio_.size() / 2);
    const auto first = static_cast<std::int64_t>(std::llround((audio.hostTime - *start) * movieSampleRate));
    if (first > placed) {
        heldAudio_.resize(heldAudio_.size() + static_cast<std::size_t>(2 * (first - placed)), 0.0F);
    }
    const auto count = static_cast<std::int64_t>(samples.size() / 2);
    const auto skip = std::clamp<std::int64_t>(placed - first, 0, count);
    heldAudio_.insert(heldAudio_.end(), samples.begin() + 2 * skip, samples.end());
    // As far as the newest camera frame reaches.
    const auto newest = liveBuffer_->newestTime().value_or(*start);
    releaseLiveAudio(
        std::llround((newest - *start + 1.0 / liveFramesPerSecond) * static_cast<double>(movieSampleRate)));
}

void RecordVideoManager::releaseLiveAudio(std::int64_t endFrame)
{
    const auto count
        = std::min<std::int64_t>(endFrame - audioFramesWritten_, static_cast<std::int64_t>(heldAudio_.size() / 2));
    if (count <= 0) {
        return;
    }
    std::vector<float> samples(heldAudio_.begin(), heldAudio_.begin() + 2 * count);
    heldAudio_.erase(heldAudio_.begin(), heldAudio_.begin() + 2 * count);
    writerQueue_->async([writer = liveWriter_, samples = std::move(samples), count] {
        writer->appendAudioSamples(samples.data(), static_cast<int>(count));
    });
    audioFramesWritten_ += count;
}

void RecordVideoManager::endLiveCapture()
{
    isRecordingLive_ = false;
    services_.cameraDevice().setSampleConsumers({}, {});
    // A frame the camera's thread is handing over right now is not taken either.
    if (liveBuffer_) {
        liveBuffer_->close();
    }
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
    heldLiveFrame_.reset();
    if (stopResolver_ || drainedResolver_) {
        // Behind every sample already queued, so that nothing is appended after it.
        writerQueue_->async([writer = liveWriter_] { writer->cancel(); });
        for (auto* resolver : { &stopResolver_, &drainedResolver_ }) {
            if (*resolver) {
                (*resolver)->reject(RecordException(RecordError::canceled));
                resolver->reset();
            }
        }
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
    // Every frame taken before Stop reaches the writer's queue before its finish; the main thread goes on
    // meanwhile.
    auto [drained, resolver] = Promise<void>::pending();
    drainedResolver_ = resolver;
    pumpLiveFrames();
    auto self = shared_from_this();
    return drained
        .then([self] {
            if (!self->liveFrames_) {
                throw RecordException(RecordError::canceled);
            }
            return self->liveFrames_->whenIdle();
        })
        .then([self] { return self->finishLiveMovie(); });
}

Promise<std::filesystem::path> RecordVideoManager::finishLiveMovie()
{
    isWritingLive_ = false;
    // The sound ends with the picture's last frame: what was held beyond it goes, a shortfall is silence.
    const auto end = static_cast<std::int64_t>(
        std::llround((lastWrittenSeconds_->load() + 1.0 / liveFramesPerSecond) * movieSampleRate));
    releaseLiveAudio(end);
    heldAudio_.clear();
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
