#include "platform/media/PausedPlayer.hpp"

#include "platform/media/VideoDecoder.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/Device.hpp>

#include <atomic>
#include <functional>

namespace platform::media {

// The decoding side, shared with the work on the player's queue.
struct PausedPlayer::State {
    State(const std::filesystem::path& path, QSize maximumSize)
        : decoder(path, maximumSize)
        , queue("com.plumo.plumo3.PausedPlayer")
    {
    }

    // Used only on `queue`: the decoder, the frame it gave last and the one right after it, prepared ahead, and
    // whether the last answer was that prepared frame (the player steps on frame by frame, or plays).
    VideoDecoder decoder;
    std::optional<VideoFrame> last;
    std::optional<VideoFrame> ahead;
    bool stepping = false;
    platform::async::SerialQueue queue;

    std::optional<VideoFrame> frameAt(double time, SeekTolerance tolerance)
    {
        // The exact frame for a time inside the last one: the decoder, already past it, would seek back for it.
        if (tolerance.isExact() && last && ahead && last->time <= time && time < ahead->time) {
            return last;
        }
        // The decoder stands right after the prepared frame, so a tolerant seek it would do takes the frame after
        // it: the prepared frame serves where the tolerance allows it.
        const bool aheadWithin = ahead && !tolerance.isExact() && ahead->time >= time - tolerance.before
            && ahead->time <= time + tolerance.after;
        std::optional<VideoFrame> found = aheadWithin ? ahead : decoder.frameAt(time, tolerance);
        stepping = found && ahead && found->pixels == ahead->pixels;
        last = std::move(found);
        ahead.reset();
        return last;
    }

    // While the main queue uploads the last frame, the next one is decoded and converted, unless a later seek
    // already waits or it is prepared already. Frame by frame, the main queue also uploads it ahead, so that the
    // seek for it finds its texture filled.
    void prepareNext(unsigned long long forGeneration, const std::function<void(const VideoFrame&)>& preload)
    {
        if (!last || ahead || forGeneration != generation) {
            return;
        }
        try {
            ahead = decoder.frameAfterLast();
        } catch (...) {
            ahead.reset(); // the seek that wants it reports the decoder's error
        }
        if (ahead && stepping) {
            preload(*ahead);
        }
    }
    std::atomic<unsigned long long> generation { 0 };
};

// The shown side: main thread only, owned by the player alone, so its textures are never released on the queue.
// The texture shown before is kept as a spare: once its holders (such as the movie player) have moved on to the
// new one it takes the next picture, instead of a new texture for every frame. A frame uploaded ahead waits in a
// texture of its own until a seek shows it.
struct PausedPlayer::Shown {
    std::shared_ptr<gpu::Texture> texture;
    std::shared_ptr<gpu::Texture> spare;
    std::shared_ptr<gpu::Texture> preloaded;
    std::shared_ptr<gpu::PixelBuffer> preloadedPixels; // what `preloaded` holds
    std::shared_ptr<gpu::PixelBuffer> shownPixels; // what `texture` holds
    std::optional<double> time;

    void show(const VideoFrame& frame)
    {
        if (texture && shownPixels == frame.pixels) {
            return; // the frame shows already, as playback asks for it at each tick within it
        }
        shownPixels = frame.pixels;
        if (preloaded && preloadedPixels == frame.pixels) {
            spare = std::move(texture);
            texture = std::move(preloaded);
        } else {
            if (!fits(texture, *frame.pixels)) {
                std::shared_ptr<gpu::Texture> next = takeFree(*frame.pixels);
                spare = std::move(texture);
                texture = std::move(next);
            }
            texture->replaceRegion(frame.pixels->baseAddress(), frame.pixels->bytesPerRow());
        }
        preloadedPixels.reset(); // a texture left preloaded takes a later frame
        time = frame.time;
    }

    void preload(const VideoFrame& frame)
    {
        std::shared_ptr<gpu::Texture> target = takeFree(*frame.pixels);
        target->replaceRegion(frame.pixels->baseAddress(), frame.pixels->bytesPerRow());
        preloaded = std::move(target);
        preloadedPixels = frame.pixels;
    }

private:
    static bool fits(const std::shared_ptr<gpu::Texture>& candidate, const gpu::PixelBuffer& pixels)
    {
        return candidate && candidate.use_count() == 1 && candidate->width() == pixels.width()
            && candidate->height() == pixels.height();
    }

    // A texture for the pixels other than the shown one: the spare or the one uploaded ahead once nobody else
    // holds them, else a new one.
    std::shared_ptr<gpu::Texture> takeFree(const gpu::PixelBuffer& pixels)
    {
        for (std::shared_ptr<gpu::Texture>* candidate : { &spare, &preloaded }) {
            if (fits(*candidate, pixels)) {
                return std::move(*candidate);
            }
        }
        gpu::TextureDescriptor descriptor;
        descriptor.pixelFormat = gpu::PixelFormat::bgra8Unorm;
        descriptor.width = pixels.width();
        descriptor.height = pixels.height();
        return gpu::Texture::create(gpu::Device::systemDefault(), descriptor);
    }
};

PausedPlayer::PausedPlayer(const std::filesystem::path& path, QSize maximumSize)
    : state_(std::make_shared<State>(path, maximumSize))
    , shown_(std::make_shared<Shown>())
{
}

PausedPlayer::~PausedPlayer() = default;

double PausedPlayer::duration() const { return state_->decoder.duration(); }
QSize PausedPlayer::outputSize() const { return state_->decoder.outputSize(); }

platform::async::Promise<bool> PausedPlayer::seek(double time, SeekTolerance tolerance)
{
    // Not a structured binding: lambdas below capture the resolver.
    auto pending = platform::async::Promise<bool>::pending();
    auto promise = std::move(pending.first);
    const auto resolver = pending.second;
    const unsigned long long generation = ++state_->generation;
    state_->queue.async([state = state_, shown = std::weak_ptr<Shown>(shown_), generation, time, tolerance, resolver] {
        if (generation != state->generation) {
            platform::async::MainQueue::async([resolver] { resolver.fulfill(false); });
            return;
        }
        std::optional<VideoFrame> frame;
        try {
            frame = state->frameAt(time, tolerance);
        } catch (...) {
            platform::async::MainQueue::async([resolver, error = std::current_exception()] { resolver.reject(error); });
            return;
        }
        const std::weak_ptr<State> decoding = state;
        platform::async::MainQueue::async([decoding, shown, generation, frame = std::move(frame), resolver] {
            const auto current = decoding.lock();
            const auto target = shown.lock();
            if (!current || !target || generation != current->generation) {
                resolver.fulfill(false);
                return;
            }
            try {
                if (frame) {
                    target->show(*frame);
                }
                resolver.fulfill(true);
            } catch (...) {
                resolver.reject(std::current_exception());
            }
        });
        state->prepareNext(generation, [shown](const VideoFrame& ahead) {
            platform::async::MainQueue::async([shown, ahead] {
                if (const auto target = shown.lock()) {
                    target->preload(ahead);
                }
            });
        });
    });
    return promise;
}

std::shared_ptr<gpu::Texture> PausedPlayer::currentTexture() const { return shown_->texture; }
std::optional<double> PausedPlayer::currentTime() const { return shown_->time; }

} // namespace platform::media
