#include "platform/media/PausedPlayer.hpp"

#include "platform/media/VideoDecoder.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/Device.hpp>

#include <atomic>

namespace platform::media {

// The decoding side, shared with the work on the player's queue.
struct PausedPlayer::State {
    State(const std::filesystem::path& path, QSize maximumSize)
        : decoder(path, maximumSize)
        , queue("com.plumo.plumo3.PausedPlayer")
    {
    }

    // Used only on `queue`: the decoder, the frame it gave last and the one right after it, prepared ahead.
    VideoDecoder decoder;
    std::optional<VideoFrame> last;
    std::optional<VideoFrame> ahead;
    platform::async::SerialQueue queue;

    std::optional<VideoFrame> frameAt(double time, SeekTolerance tolerance)
    {
        // The exact frame for a time inside the last one: the decoder, already past it, would seek back for it.
        if (tolerance.isExact() && last && ahead && last->time <= time && time < ahead->time) {
            return last;
        }
        last = decoder.frameAt(time, tolerance);
        ahead.reset();
        return last;
    }

    // While the main queue uploads the last frame, the next one is decoded and converted, unless a later seek
    // already waits or it is prepared already.
    void prepareNext(unsigned long long forGeneration)
    {
        if (!last || ahead || forGeneration != generation) {
            return;
        }
        try {
            ahead = decoder.frameAfterLast();
        } catch (...) {
            ahead.reset(); // the seek that wants it reports the decoder's error
        }
    }
    std::atomic<unsigned long long> generation { 0 };
};

// The shown side: main thread only, owned by the player alone, so its texture is never released on the queue.
// The texture shown before is kept as a spare: once its holders (such as the movie player) have moved on to the
// new one it takes the next picture, instead of a new texture for every frame.
struct PausedPlayer::Shown {
    std::shared_ptr<gpu::Texture> texture;
    std::shared_ptr<gpu::Texture> spare;
    std::optional<double> time;

    void show(const VideoFrame& frame)
    {
        const auto& pixels = *frame.pixels;
        const auto fits = [&](const std::shared_ptr<gpu::Texture>& candidate) {
            return candidate && candidate.use_count() == 1 && candidate->width() == pixels.width()
                && candidate->height() == pixels.height();
        };
        if (!fits(texture)) {
            std::shared_ptr<gpu::Texture> next = fits(spare) ? std::move(spare) : nullptr;
            if (!next) {
                gpu::TextureDescriptor descriptor;
                descriptor.pixelFormat = gpu::PixelFormat::bgra8Unorm;
                descriptor.width = pixels.width();
                descriptor.height = pixels.height();
                next = gpu::Texture::create(gpu::Device::systemDefault(), descriptor);
            }
            spare = std::move(texture);
            texture = std::move(next);
        }
        texture->replaceRegion(pixels.baseAddress(), pixels.bytesPerRow());
        time = frame.time;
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
        state->prepareNext(generation);
    });
    return promise;
}

std::shared_ptr<gpu::Texture> PausedPlayer::currentTexture() const { return shown_->texture; }
std::optional<double> PausedPlayer::currentTime() const { return shown_->time; }

} // namespace platform::media
