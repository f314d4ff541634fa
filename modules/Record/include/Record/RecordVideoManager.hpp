#pragma once

#include <Record/OfflineMovieWriter.hpp>
#include <Record/RecordAndCaptureClient.hpp>
#include <Record/RecordingServices.hpp>
#include <Record/TextureConsumer.hpp>

#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/async/Promise.hpp>
#include <platform/async/Queue.hpp>
#include <platform/media/AudioOutput.hpp>
#include <platform/media/CaptureSource.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QSize>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gpu {
class Texture;
class TextureCache;
} // namespace platform::gpu
namespace metal_globals {
class MetalRenderer;
class OffscreenFrameQueue;
} // namespace metal_globals

namespace record {

class CountdownToolbarViewController;
class ExportVideoToolbarViewController;
class LiveFrameBuffer;
class PreviewVideoManager;

// A movie of the document's composition at the project's output size and file format: live from the camera after
// a five-second countdown when a camera layer is anywhere in it (each camera frame drawn into the composition and
// written at its own timestamp, with the microphone, up to the last frame before Stop; a machine too busy to draw
// and encode every frame loses frames spread evenly over time), otherwise written offline with the mixed sound
// of its video layers under the export toolbar (until Cancel). The movie then shows in the movie preview; the
// host is handed back in every case and a failure other than a cancellation shown. A host that goes away during the
// recording cancels it: the camera is let go, the unfinished movie removed, and the manager is released.
class RecordVideoManager : public std::enable_shared_from_this<RecordVideoManager>, public TextureConsumer {
public:
    // What the movie preview plays its sound through.
    using AudioOutputFactory = std::function<std::unique_ptr<platform::media::AudioOutput>()>;

    static std::shared_ptr<RecordVideoManager> make(model::CompositionDocument document,
        std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
        AudioOutputFactory makeAudioOutput = &platform::media::makeDefaultAudioOutput);
    ~RecordVideoManager() override;

    std::weak_ptr<RecordAndCaptureClient> client;

    // Fulfilled once the host has heard recordingDidFinish().
    platform::async::Promise<void> recordVideo();
    // The tick being recorded.
    [[nodiscard]] double currentTick() const { return currentTick_; }
    [[nodiscard]] const std::shared_ptr<PreviewVideoManager>& previewVideoManager() const
    {
        return previewVideoManager_;
    }
    [[nodiscard]] QSize outputSize() const { return outputSize_; }
    // Camera frames that reached the recording after its start, and those the writer took.
    [[nodiscard]] int deliveredFrameCount() const;
    // The longest the camera left between two of those frames, in seconds.
    [[nodiscard]] double largestCameraGap() const;
    [[nodiscard]] int writtenFrameCount() const { return writtenFrames_->load(); }
    // Frames on their way to the writer: waiting to be drawn, drawing, or waiting for room at the encoder.
    [[nodiscard]] int waitingFrameCount() const;

    // Shows the frame on the host, drawn with the host's transform for its size.
    void consumeTexture(std::shared_ptr<platform::gpu::Texture> texture) override;

private:
    RecordVideoManager(model::CompositionDocument document,
        std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
        AudioOutputFactory makeAudioOutput);
    [[nodiscard]] std::shared_ptr<RecordAndCaptureClient> host() const;
    platform::async::Promise<std::filesystem::path> recordOffline();
    platform::async::Promise<std::filesystem::path> recordLive();
    platform::async::Promise<std::filesystem::path> startLiveRecording();
    // One pass on the main queue: the newest camera frame shown, then frames handed to the frame queue while it
    // has room.
    void pumpLiveFrames();
    // Asks for a pass of pumpLiveFrames on the main queue, unless one is waiting already; from any thread.
    [[nodiscard]] std::function<void()> livePumpWaker();
    [[nodiscard]] std::shared_ptr<platform::gpu::Texture> cameraTexture(
        const platform::media::CapturedVideoFrame& frame) const;
    void showLiveFrame(
        const platform::media::CapturedVideoFrame& frame, const std::shared_ptr<platform::gpu::Texture>& texture);
    void buildLiveFrame(
        const platform::media::CapturedVideoFrame& frame, const std::shared_ptr<platform::gpu::Texture>& texture);
    // False when the frame queue had no room: the frame stays held for the next pass.
    bool submitHeldLiveFrame();
    void liveAudio(const platform::media::CapturedAudio& audio);
    // Hands the writer the held sound up to `endFrame` (in samples of the movie's rate).
    void releaseLiveAudio(std::int64_t endFrame);
    // No more camera samples are taken; those already taken still go into the movie.
    void endLiveCapture();
    // The host is being destroyed: whatever stage runs ends as cancelled, and an unfinished movie is removed.
    void hostGoingAway();
    platform::async::Promise<std::filesystem::path> stopLiveRecording();
    platform::async::Promise<std::filesystem::path> finishLiveMovie();
    void appendSilence(std::int64_t frames);
    platform::async::Promise<void> preview(const std::filesystem::path& movie);
    [[nodiscard]] std::filesystem::path newMovieFile() const;

    model::CompositionDocument document_;
    std::shared_ptr<memory_manager::MemoryManager> memory_;
    RecordingServices services_;
    // The movies of the video layers, found as the recording starts.
    sequential_video_reader::VideoAssetLocator locateVideo_;
    AudioOutputFactory makeAudioOutput_;
    QSize outputSize_;
    platform::reactive::DisposeBag disposeBag_;
    std::shared_ptr<composition_audio_reader::CompositionAudioReader> audioReader_;
    std::shared_ptr<common::Canceler> canceler_ = std::make_shared<common::Canceler>();
    std::unique_ptr<OfflineMovieWriter> offlineWriter_;
    std::shared_ptr<ExportVideoToolbarViewController> exportToolbar_;
    std::shared_ptr<CountdownToolbarViewController> countdownToolbar_;
    std::shared_ptr<PreviewVideoManager> previewVideoManager_;
    double currentTick_ = 0;

    // The live recording, on the main thread.
    std::shared_ptr<platform::media::MovieWriter> liveWriter_;
    // Draws and reads back on the render thread, so the main thread only builds each frame.
    std::unique_ptr<metal_globals::OffscreenFrameQueue> liveFrames_;
    std::shared_ptr<platform::gpu::TextureCache> cameraTextures_;
    std::optional<platform::async::Resolver<void>> stopResolver_;
    // Settled as the movie preview is left.
    std::optional<platform::async::Resolver<void>> previewDoneResolver_;
    // The camera hands the recording its samples.
    bool isRecordingLive_ = false;
    // Samples still go into the movie: from the start until its finish begins.
    bool isWritingLive_ = false;
    std::shared_ptr<LiveFrameBuffer> liveBuffer_;
    // Built and refused by a full frame queue: handed over first on the next pass.
    struct HeldLiveFrame {
        std::shared_ptr<metal_globals::MetalRenderer> renderer;
        double seconds = 0;
    };
    std::optional<HeldLiveFrame> heldLiveFrame_;
    std::optional<double> lastShownHostTime_;
    std::shared_ptr<std::atomic<bool>> livePumpScheduled_ = std::make_shared<std::atomic<bool>>(false);
    // Settled once every frame taken before Stop has been handed to the frame queue.
    std::optional<platform::async::Resolver<void>> drainedResolver_;
    // Sound already placed on the movie's timeline and not yet handed to the writer: it goes no further than the
    // newest camera frame, so that picture and sound end together.
    std::vector<float> heldAudio_;
    std::int64_t audioFramesWritten_ = 0;
    // Counted on the writer's queue.
    std::shared_ptr<std::atomic<int>> writtenFrames_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<double>> lastWrittenSeconds_ = std::make_shared<std::atomic<double>>(0);
    // Handed to the frame queue and not yet taken by the writer.
    std::shared_ptr<std::atomic<int>> framesInFlight_ = std::make_shared<std::atomic<int>>(0);
    // Every append and the finish, in order, off the main thread.
    std::shared_ptr<platform::async::SerialQueue> writerQueue_
        = std::make_shared<platform::async::SerialQueue>("com.plumo.plumo3.RecordVideoManager.writer");
};

} // namespace record
