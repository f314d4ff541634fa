#include "Worker/VideoElementWorker.hpp"

#include "Worker/ImageElementWorker.hpp"
#include "Worker/TexturedLayerRenderer.hpp"
#include "Worker/WorkerErrors.hpp"

#include <Common/Constants.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <PersonSegmentation/SequenceRequestHandler.hpp>
#include <SequentialVideoReader/PixelBufferProvider.hpp>

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/gpu/TextureCache.hpp>
#include <platform/media/PausedPlayer.hpp>

#include <chrono>
#include <cstring>

namespace worker {

using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

namespace {

constexpr int playerAttempts = 6;
constexpr std::chrono::milliseconds playerRetryDelay { 200 };

// The mask of a frame as an r8 texture, or none when the handler finds nothing.
std::shared_ptr<platform::gpu::Texture> personMaskTexture(
    person_segmentation::SequenceRequestHandler& handler, const person_segmentation::FrameView& frame)
{
    const auto mask = handler.personMask(frame);
    if (!mask) {
        return nullptr;
    }
    platform::gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = platform::gpu::PixelFormat::r8Unorm;
    descriptor.width = mask->width();
    descriptor.height = mask->height();
    descriptor.usage = platform::gpu::TextureUsage::shaderRead;
    auto texture = metal_globals::MetalGlobals::shared().device()->makeTexture(descriptor);
    if (texture) {
        texture->replaceRegion(mask->baseAddress(), mask->bytesPerRow());
    }
    return texture;
}

} // namespace

std::shared_ptr<VideoElementWorker> VideoElementWorker::create(
    QUuid id, model::VideoElement element, WorkerServices services)
{
    return std::make_shared<VideoElementWorker>(id, std::move(element), std::move(services));
}

VideoElementWorker::VideoElementWorker(QUuid id, model::VideoElement element, WorkerServices services)
    : ElementWorker(id)
    , videoElement_(std::move(element))
    , services_(std::move(services))
{
}

VideoElementWorker::~VideoElementWorker() = default;

std::shared_ptr<platform::gpu::Texture> VideoElementWorker::texture() const
{
    if (provider_) {
        return providerFrame_ ? providerFrame_->texture() : nullptr;
    }
    return player_ ? player_->currentTexture() : nullptr;
}

Promise<void> VideoElementWorker::openPlayer(std::uint64_t generation)
{
    const auto source = services_.storedVideoSource();
    if (!source) {
        return Promise<void>::rejected(VideoElementWorkerException(VideoElementWorkerError::avPlayerItemFailed));
    }
    const std::weak_ptr<VideoElementWorker> weak = std::static_pointer_cast<VideoElementWorker>(shared_from_this());
    return source->loadVideoAsset(videoElement_).then([weak, generation](const std::filesystem::path& path) {
        return openPlayerAttempt(weak, generation, path, playerAttempts);
    });
}

Promise<void> VideoElementWorker::openPlayerAttempt(
    std::weak_ptr<VideoElementWorker> weak, std::uint64_t generation, std::filesystem::path path, int remaining)
{
    // One attempt opens the movie and shows its first frame; a failed attempt is repeated after a pause. The
    // attempts hold the worker weakly and nothing else, so a released worker ends them with nilSelf.
    const auto self = weak.lock();
    if (!self) {
        return Promise<void>::rejected(VideoElementWorkerException(VideoElementWorkerError::nilSelf));
    }
    if (!self->isCurrent(generation) || self->provider_) {
        return Promise<void>::resolved(); // unloaded or taken over by a provider meanwhile
    }
    Promise<void> opened = Promise<void>::resolved();
    try {
        self->player_ = std::make_unique<platform::media::PausedPlayer>(path);
        opened = self->player_->seek(0).then([](bool) {});
    } catch (...) {
        self->player_.reset();
        opened = Promise<void>::rejected(std::current_exception());
    }
    return opened.recover([weak, generation, path, remaining](std::exception_ptr error) -> Promise<void> {
        if (remaining <= 1) {
            return Promise<void>::rejected(error);
        }
        return Promise<void>::resolved().delay(playerRetryDelay).then([weak, generation, path, remaining] {
            return openPlayerAttempt(weak, generation, path, remaining - 1);
        });
    });
}

Promise<LoadResult> VideoElementWorker::load(bool /*lowResolution*/)
{
    setLoadStatus(LoadStatus::fullResLoaded);
    const std::uint64_t generation = loadGeneration();
    const std::weak_ptr<VideoElementWorker> weak = std::static_pointer_cast<VideoElementWorker>(shared_from_this());
    const QUuid loadableId = id();
    return openPlayer(generation).then([weak, generation, loadableId] {
        const auto self = weak.lock();
        if (!self) {
            throw VideoElementWorkerException(VideoElementWorkerError::nilSelf);
        }
        return LoadResult { loadableId, self->isCurrent(generation) };
    });
}

void VideoElementWorker::loadSync()
{
    setLoadStatus(LoadStatus::fullResLoaded);
    throw VideoElementWorkerException(VideoElementWorkerError::unimplemented);
}

void VideoElementWorker::unload()
{
    setLoadStatus(LoadStatus::notLoaded);
    invalidatePendingLoads();
    player_.reset();
    providerFrame_.reset();
    segmentationTexture_.reset();
    segmentedFrame_.reset();
}

Promise<std::shared_ptr<model::Loadable>> VideoElementWorker::loadedCopy()
{
    if (loadStatus() == LoadStatus::fullResLoaded) {
        return Promise<std::shared_ptr<model::Loadable>>::resolved(shared_from_this());
    }
    auto copy = create(id(), videoElement_, services_);
    return copy->load(false).then([copy](const LoadResult&) { return std::shared_ptr<model::Loadable>(copy); });
}

void VideoElementWorker::updateFrame(const model::RenderContext& context)
{
    if (provider_) {
        const double tick = tickOffset_ + context.localTick;
        const auto buffer = viewPixels_
            ? provider_->pixelBufferShownAt(tick, shownPixelSize(context, videoElement_.bounds.size(), viewPixels_()))
            : provider_->pixelBuffer(tick);
        if (!buffer) {
            return;
        }
        if (!textureCache_) {
            textureCache_ = platform::gpu::TextureCache::create(
                metal_globals::MetalGlobals::shared().device(), platform::gpu::TextureUsage::shaderRead);
        }
        // The cache only reads the buffer: it uploads it into the view's texture. A provider's frames do not
        // change once served, so another worker drawing the same frame takes the same texture.
        auto made = textureCache_->makeSharedTexture(
            std::const_pointer_cast<platform::gpu::PixelBuffer>(buffer), platform::gpu::PixelFormat::bgra8Unorm);
        if (made.texture) {
            providerFrame_ = std::move(made.texture);
        }
    }
    segmentCurrentFrame();
}

void VideoElementWorker::segmentCurrentFrame()
{
    const auto frame = texture();
    if (!handler_ || !frame || frame == segmentedFrame_) {
        return;
    }
    try {
        if (provider_ && providerFrame_) {
            segmentationTexture_
                = personMaskTexture(*handler_, person_segmentation::FrameView::of(*providerFrame_->pixelBuffer()));
        } else {
            // Premultiplied ARGB words are the BGRA bytes the network reads.
            const QImage pixels = frame->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const person_segmentation::FrameView view { pixels.width(), pixels.height(),
                static_cast<int>(pixels.bytesPerLine()), person_segmentation::FramePixelFormat::bgra32,
                reinterpret_cast<const std::byte*>(pixels.constBits()) };
            segmentationTexture_ = personMaskTexture(*handler_, view);
        }
        segmentedFrame_ = frame;
    } catch (const std::exception&) {
        // A frame the network cannot read keeps the previous mask.
    }
}

std::shared_ptr<metal_globals::MetalRenderer> VideoElementWorker::render(const model::RenderContext& context)
{
    if (!(context.opacity > 0)) {
        return nullptr;
    }
    std::shared_ptr<VideoElementWorker> drawer;
    if (context.loadedLoadables) {
        if (!context.loadedLoadables->empty()) {
            const auto found = context.loadedLoadables->find(id());
            if (found != context.loadedLoadables->end()) {
                drawer = std::dynamic_pointer_cast<VideoElementWorker>(found->second);
            }
        }
    } else {
        updateFrame(context);
    }
    if (!drawer) {
        drawer = std::static_pointer_cast<VideoElementWorker>(shared_from_this());
    }
    std::weak_ptr<VideoElementWorker> weak = drawer;
    return texturedLayerRenderer(context, videoElement_.bounds.size(), [weak] {
        const auto worker = weak.lock();
        if (!worker) {
            return LayerPicture {};
        }
        return LayerPicture { worker->texture(),
            worker->isPersonSegmentationEnabled() ? worker->segmentationTexture() : nullptr };
    });
}

void VideoElementWorker::render(platform::gpu::PixelBuffer& pixelBuffer)
{
    const auto frame = texture();
    if (!frame) {
        throw VideoElementWorkerException(VideoElementWorkerError::nilTexture);
    }
    if (!drawTextureIntoPixelBuffer(*frame, pixelBuffer)) {
        throw VideoElementWorkerException(VideoElementWorkerError::nilCIImage);
    }
}

void VideoElementWorker::seek(double tick, double tolerance)
{
    (void)seekAsync(tick, tolerance);
}

Promise<void> VideoElementWorker::seekAsync(double tick, double tolerance)
{
    if (!player_ || provider_) {
        return Promise<void>::resolved();
    }
    const double seconds = tolerance / common::Constants::ticksPerSecond;
    const platform::media::SeekTolerance window { seconds, seconds };
    const bool exact = window.isExact();
    const std::weak_ptr<VideoElementWorker> weak = std::static_pointer_cast<VideoElementWorker>(shared_from_this());
    // The player swaps its texture on the main queue before the seek settles there, so the frame, its mask and
    // the notification all change on the main queue, never while a frame is being drawn.
    return player_->seek(tick / common::Constants::ticksPerSecond, window)
        .then([weak, exact](bool shown) {
            const auto self = weak.lock();
            if (!self || !shown) {
                return;
            }
            self->segmentCurrentFrame();
            if (exact) {
                self->services_.textureUpdateChannel().onNext(self->id());
            }
        })
        .recover([](std::exception_ptr) {});
}

void VideoElementWorker::attachPixelBufferProvider(std::shared_ptr<sequential_video_reader::PixelBufferProvider> provider,
    std::int64_t tickOffset, std::shared_ptr<platform::gpu::TextureCache> textures)
{
    provider_ = std::move(provider);
    if (textures) {
        textureCache_ = std::move(textures);
    }
    tickOffset_ = static_cast<double>(tickOffset);
    viewPixels_ = nullptr;
    player_.reset();
    providerFrame_.reset();
    segmentationTexture_.reset();
    segmentedFrame_.reset();
}

void VideoElementWorker::askFramesAtShownSize(std::function<QSize()> viewPixels)
{
    viewPixels_ = std::move(viewPixels);
}

Promise<void> VideoElementWorker::detachPixelBufferProvider()
{
    if (!provider_) {
        return Promise<void>::resolved();
    }
    provider_.reset();
    viewPixels_ = nullptr;
    providerFrame_.reset();
    if (loadStatus() == LoadStatus::notLoaded) {
        return Promise<void>::resolved();
    }
    return openPlayer(loadGeneration());
}

void VideoElementWorker::setPersonSegmentationEnabled(bool enabled)
{
    if (!enabled) {
        handler_.reset();
        segmentationTexture_.reset();
        segmentedFrame_.reset();
        return;
    }
    if (handler_) {
        return;
    }
    handler_ = person_segmentation::makePersonSegmentationHandler();
    segmentCurrentFrame();
}

} // namespace worker
