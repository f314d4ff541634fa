#pragma once

#include <Worker/ElementWorker.hpp>
#include <Worker/PersonSegmentationProvider.hpp>
#include <Worker/WorkerServices.hpp>

#include <Model/PixelBufferRenderable.hpp>
#include <Model/Seekable.hpp>
#include <Model/VideoElement.hpp>

#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>

namespace platform::gpu {
class PixelBufferTexture;
class Texture;
class TextureCache;
} // namespace platform::gpu

namespace platform::media {
class PausedPlayer;
}

namespace person_segmentation {
class SequenceRequestHandler;
}

namespace sequential_video_reader {
class PixelBufferProvider;
}

namespace worker {

// The worker of a video layer. While the composition stands still it holds a paused player that seeks move;
// the new frame's texture replaces the current one on the main queue, and an exact seek then posts
// "com.plumo.VideoElementTextureUpdated". During playback and export a frame provider (a sequential reader of
// the same movie) takes the player's place and every rendered tick takes its frame from it. With person
// segmentation on, every new frame also gets a person mask.
class VideoElementWorker final : public ElementWorker,
                                 public model::PixelBufferRenderable,
                                 public model::Seekable,
                                 public PersonSegmentationProvider {
public:
    static std::shared_ptr<VideoElementWorker> create(QUuid id, model::VideoElement element, WorkerServices services);
    VideoElementWorker(QUuid id, model::VideoElement element, WorkerServices services);
    ~VideoElementWorker() override;

    [[nodiscard]] const model::VideoElement& videoElement() const { return videoElement_; }
    // The frame now shown (the provider's while one is attached, else the player's); none before the first.
    [[nodiscard]] std::shared_ptr<platform::gpu::Texture> texture() const;
    [[nodiscard]] const std::shared_ptr<platform::gpu::Texture>& segmentationTexture() const
    {
        return segmentationTexture_;
    }

    // Finds the movie, opens the player (six attempts 0.2 s apart) and shows the frame at time 0. Rejected with
    // the store's or the media layer's error, with nilSelf when the worker is gone.
    platform::async::Promise<model::LoadResult> load(bool lowResolution) override;
    // There is no synchronous load of a movie: throws unimplemented (status fullResLoaded).
    void loadSync() override;
    void unload() override;
    platform::async::Promise<std::shared_ptr<model::Loadable>> loadedCopy() override;

    // Without a loadables map the frame is refreshed for the tick first (from the provider when one is
    // attached); a loaded copy under this worker's id in the map draws in its place.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;
    // The current frame scaled to fill the buffer, upright; throws nilTexture without a frame.
    void render(platform::gpu::PixelBuffer& pixelBuffer) override;

    // Tick and tolerance in ticks. Nothing is sought without a player (unloaded, or a provider attached).
    void seek(double tick, double tolerance) override;
    platform::async::Promise<void> seekAsync(double tick, double tolerance) override;

    // Frames come from the provider at tick + offset until it is detached; the player is dropped. Workers given
    // one provider and one texture cache upload each of its frames once between them.
    void attachPixelBufferProvider(std::shared_ptr<sequential_video_reader::PixelBufferProvider> provider,
        std::int64_t tickOffset, std::shared_ptr<platform::gpu::TextureCache> textures = nullptr);
    // From now until the next attach, the provider's frames are asked for at the size the layer is drawn on a
    // view of `viewPixels()` pixels, so a layer shown small is served a smaller frame (the editor's playback).
    void askFramesAtShownSize(std::function<QSize()> viewPixels);
    // Brings the player back (a full reload) when the worker is loaded; resolved at once otherwise.
    platform::async::Promise<void> detachPixelBufferProvider();
    [[nodiscard]] bool hasPixelBufferProvider() const { return provider_ != nullptr; }

    [[nodiscard]] bool isPersonSegmentationEnabled() const override { return handler_ != nullptr; }
    void setPersonSegmentationEnabled(bool enabled) override;

private:
    platform::async::Promise<void> openPlayer(std::uint64_t generation);
    static platform::async::Promise<void> openPlayerAttempt(
        std::weak_ptr<VideoElementWorker> weak, std::uint64_t generation, std::filesystem::path path, int remaining);
    void updateFrame(const model::RenderContext& context);
    void segmentCurrentFrame();

    model::VideoElement videoElement_;
    WorkerServices services_;
    std::unique_ptr<platform::media::PausedPlayer> player_;
    std::shared_ptr<sequential_video_reader::PixelBufferProvider> provider_;
    double tickOffset_ = 0;
    std::function<QSize()> viewPixels_; // empty: frames at full size
    std::shared_ptr<platform::gpu::TextureCache> textureCache_;
    std::shared_ptr<platform::gpu::PixelBufferTexture> providerFrame_;
    std::shared_ptr<platform::gpu::Texture> segmentationTexture_;
    // The frame the mask was made from, so each new frame is segmented once.
    std::shared_ptr<platform::gpu::Texture> segmentedFrame_;
    std::unique_ptr<person_segmentation::SequenceRequestHandler> handler_;
};

} // namespace worker
