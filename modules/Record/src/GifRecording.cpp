#include "Record/GifRecording.hpp"

#include "CompositionFrames.hpp"
#include "EndWithHost.hpp"
#include "HostCountdown.hpp"
#include "PreviewToolbarButton.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/ExportVideoToolbarViewController.hpp>
#include <Record/GifFrameWriter.hpp>
#include <Record/GifPreview.hpp>
#include <Record/RecordingErrors.hpp>

#include <Camera/Camera.hpp>
#include <Common/Cancellation.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/async/MainQueue.hpp>

#include <cmath>
#include <memory>
#include <optional>

namespace record {

using platform::async::MainQueue;
using platform::async::Promise;
using platform::async::Resolver;
using platform::reactive::Unit;

namespace {

class GifRecording : public std::enable_shared_from_this<GifRecording> {
public:
    GifRecording(std::weak_ptr<RecordAndCaptureClient> client, model::CompositionDocument document,
        std::shared_ptr<memory_manager::MemoryManager> memoryManager, QSize size, int delay, RecordingServices services)
        : client_(std::move(client))
        , document_(std::move(document))
        , memory_(std::move(memoryManager))
        , size_(size)
        , delay_(std::max(1, delay))
        , services_(std::move(services))
    {
    }

    Promise<void> run()
    {
        auto self = shared_from_this();
        return Promise<void>::resolved()
            .then([self] { return self->record(); })
            .then([self](const std::filesystem::path& gif) { return self->preview(gif); })
            .recover([self](std::exception_ptr error) { self->keptError_ = std::move(error); })
            .then([self] {
                self->frameTimer_.dispose();
                return runClosingStage(
                    self->client_, self->document_, self->memory_, self->keptError_, self->services_.presentAlert);
            })
            .then([self] {
                self->disposeBag_.dispose();
                self->previewResolver_.reset();
            });
    }

private:
    [[nodiscard]] std::shared_ptr<RecordAndCaptureClient> host() const
    {
        auto host = client_.lock();
        if (!host) {
            throw RecordVideoException(RecordVideoError::nilClient);
        }
        return host;
    }

    // Ticks of the composition between two frames: the delay is in hundredths of a second, a tick a sixtieth.
    [[nodiscard]] double ticksPerFrame() const { return 0.6 * delay_; }

    Promise<std::filesystem::path> record()
    {
        const auto host = this->host();
        endWithHost(*host, shared_from_this(), &GifRecording::hostGoingAway, disposeBag_);
        host->prepareForRecording();
        platform::media::GifWriterSettings settings;
        settings.outputPath = services_.newTemporaryFile("gif");
        settings.size = size_;
        settings.frameDelayCentiseconds = delay_;
        writer_ = std::make_shared<GifFrameWriter>(std::move(settings), services_.gifEncoderQueue);
        if (!offscreen_.prepare(size_.width(), size_.height())) {
            throw GifException(GifError::createImageFailed, std::string("no offscreen target"));
        }
        return worker::containsCameraElement(document_.composition) ? recordLive() : recordOffline();
    }

    // One frame of the composition at the tick, read back and handed to the writer.
    void writeFrame(double tick)
    {
        memory_->advance(static_cast<std::int64_t>(std::floor(tick)));
        worker::FrameRequest request;
        request.parentTransform = canvasToTarget(document_.composition.canvasFrame);
        auto renderer = worker::makeCompositionRenderer(document_.composition, request, tick);
        auto drawn = offscreen_.render(renderer, true);
        if (!drawn || !drawn->pixelBuffer) {
            throw GifException(GifError::createImageFailed);
        }
        writer_->append(copied(*drawn->pixelBuffer));
    }

    Promise<std::filesystem::path> recordOffline()
    {
        auto self = shared_from_this();
        auto toolbar = std::make_shared<ExportVideoToolbarViewController>();
        exportToolbar_ = toolbar;
        toolbar->cancelButtonObservable()
            .subscribe([canceler = canceler_](Unit) { canceler->cancel(); })
            .disposed(disposeBag_);
        return host()
            ->showToolbar(toolbar)
            .then([self] { return self->services_.locateVideos()(self->document_.composition); })
            .then([self](const sequential_video_reader::VideoAssetLocator& locate) {
                return installVideoReaders(self->document_.composition, 0, locate);
            })
            .then([self] { return self->memory_->startPlaying(0); })
            .then([self] {
                auto [promise, resolver] = Promise<std::filesystem::path>::pending();
                self->resolver_ = resolver;
                self->frameCount_ = std::max<std::int64_t>(1,
                    static_cast<std::int64_t>(std::ceil(self->document_.composition.duration / self->ticksPerFrame())));
                self->nextOfflineFrame();
                return promise;
            });
    }

    // One frame a main-queue turn, so the toolbar and its Cancel stay live; the loop waits while more than a
    // second of frames waits for the encoder.
    void nextOfflineFrame()
    {
        if (canceler_->canceled() || nextFrame_ >= frameCount_) {
            finishGifFrames();
            return;
        }
        auto self = shared_from_this();
        if (writer_->waitingFrameCount() > writer_->framesPerSecond()) {
            MainQueue::asyncAfter(std::chrono::milliseconds(5), [self] { self->nextOfflineFrame(); });
            return;
        }
        const double tick = static_cast<double>(nextFrame_++) * ticksPerFrame();
        try {
            writeFrame(tick);
        } catch (...) {
            abandon(std::current_exception());
            return;
        }
        if (exportToolbar_) {
            exportToolbar_->setProgress(
                static_cast<float>(std::min(1.0, tick / std::max(1.0, document_.composition.duration))));
        }
        MainQueue::async([self] { self->nextOfflineFrame(); });
    }

    void finishGifFrames() { finish(canceler_->canceled() ? GifWriterStatus::canceled : GifWriterStatus::finished); }

    void finish(GifWriterStatus status)
    {
        frameTimer_.dispose();
        if (resolver_) {
            resolver_->resolve(finishGifWriter(writer_, status));
            resolver_.reset();
        }
    }

    // The frames stop and a preview left open ends, both as cancelled: there is no screen left to show them on.
    void hostGoingAway()
    {
        canceler_->cancel();
        finish(GifWriterStatus::canceled);
        if (previewResolver_) {
            const auto resolver = std::move(*previewResolver_);
            previewResolver_.reset();
            resolver.reject(GifException(GifError::canceled));
        }
    }

    void abandon(std::exception_ptr error)
    {
        frameTimer_.dispose();
        if (resolver_) {
            finishGifWriter(writer_, GifWriterStatus::canceled);
            resolver_->reject(std::move(error));
            resolver_.reset();
        }
    }

    Promise<std::filesystem::path> recordLive()
    {
        auto self = shared_from_this();
        countdownToolbar_ = std::make_shared<CountdownToolbarViewController>(*services_.scheduler);
        return countDownOnHost(*host(), countdownToolbar_, QStringLiteral("Recording in:"), 5, true)
            .then([self] { return self->memory_->startPlaying(0); })
            .then([self] { return self->startLiveFrames(); });
    }

    // A frame every delay on the recording's clock, the camera's newest picture in it, until Stop; more than a
    // second of frames waiting for the encoder ends the recording as too slow.
    Promise<std::filesystem::path> startLiveFrames()
    {
        auto self = shared_from_this();
        auto [promise, resolver] = Promise<std::filesystem::path>::pending();
        resolver_ = resolver;
        countdownToolbar_->stopButtonObservable()
            .take(1)
            .subscribe([self](Unit) { self->finish(GifWriterStatus::finished); })
            .disposed(disposeBag_);
        const std::weak_ptr<GifRecording> weak = self;
        frameTimer_ = platform::reactive::interval(std::chrono::milliseconds(10 * delay_), *services_.scheduler)
                          .subscribe([weak](std::int64_t) {
                              if (const auto recording = weak.lock()) {
                                  recording->nextLiveFrame();
                              }
                          });
        return promise;
    }

    void nextLiveFrame()
    {
        if (!resolver_) {
            return;
        }
        if (writer_->waitingFrameCount() > writer_->framesPerSecond()) {
            finish(GifWriterStatus::tooSlow);
            return;
        }
        const double tick = static_cast<double>(nextFrame_++) * ticksPerFrame();
        try {
            writeFrame(tick);
        } catch (...) {
            abandon(std::current_exception());
            return;
        }
        countdownToolbar_->timeLabelView()->setTick(static_cast<int>(tick));
    }

    Promise<void> preview(const std::filesystem::path& gif)
    {
        auto canvas = std::make_shared<GifCanvasViewController>(gif);
        auto toolbar = std::make_shared<GifToolbarViewController>();
        auto hasSavedGif = std::make_shared<bool>(false);
        // Held weakly: the toolbar's own button would otherwise keep it, and release it while the button's view
        // tree is being destroyed.
        toolbar->activityButtonObservable()
            .subscribe([weakCanvas = std::weak_ptr(canvas), gif, title = document_.title,
                           weakToolbar = std::weak_ptr(toolbar), hasSavedGif](Unit) {
                const auto canvas = weakCanvas.lock();
                const auto toolbar = weakToolbar.lock();
                if (canvas && toolbar) {
                    shareGif(canvas, gif, title, toolbar, hasSavedGif);
                }
            })
            .disposed(disposeBag_);
        auto self = shared_from_this();
        return host()
            ->showPreview(toolbar, canvas, static_cast<double>(size_.width()) / size_.height())
            .then([self, toolbar, canvas, gif, hasSavedGif] {
                // The host went while the preview came up: it shows on no screen, and nothing would end its wait.
                if (self->client_.expired()) {
                    throw GifException(GifError::canceled);
                }
                auto [done, resolver] = Promise<void>::pending();
                self->previewResolver_ = resolver;
                runGifPreview(toolbar, canvas, gif, self->document_.title, hasSavedGif, self->disposeBag_)
                    .then([resolver = resolver] { resolver.fulfill(); })
                    .recover([resolver = resolver](std::exception_ptr) {
                        // Only Done settles the preview: its toolbar went without it, with the host's screen.
                        resolver.reject(GifException(GifError::canceled));
                    });
                return done;
            });
    }

    std::weak_ptr<RecordAndCaptureClient> client_;
    model::CompositionDocument document_;
    std::shared_ptr<memory_manager::MemoryManager> memory_;
    QSize size_;
    int delay_;
    RecordingServices services_;
    platform::reactive::DisposeBag disposeBag_;
    std::shared_ptr<common::Canceler> canceler_ = std::make_shared<common::Canceler>();
    std::shared_ptr<GifFrameWriter> writer_;
    metal_globals::OffscreenRenderer offscreen_;
    std::shared_ptr<ExportVideoToolbarViewController> exportToolbar_;
    std::shared_ptr<CountdownToolbarViewController> countdownToolbar_;
    std::optional<Resolver<std::filesystem::path>> resolver_;
    std::optional<Resolver<void>> previewResolver_;
    platform::reactive::Disposable frameTimer_;
    std::int64_t frameCount_ = 0;
    std::int64_t nextFrame_ = 0;
    std::exception_ptr keptError_;
};

} // namespace

Promise<void> recordGif(std::weak_ptr<RecordAndCaptureClient> client, model::CompositionDocument document,
    std::shared_ptr<memory_manager::MemoryManager> memoryManager, int width, int height, int delayCentiseconds,
    RecordingServices services)
{
    auto recording = std::make_shared<GifRecording>(std::move(client), std::move(document), std::move(memoryManager),
        QSize(width, height), delayCentiseconds, std::move(services));
    return recording->run();
}

} // namespace record
