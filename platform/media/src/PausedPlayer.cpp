#include "platform/media/PausedPlayer.hpp"

#include "FramePicker.hpp"
#include "YuvTextureWriter.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/Device.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>

namespace platform::media {

namespace {

// A frame ready to show. Frames in 4:2:0 at their own size keep the decoder's planes and become BGRA as they are
// uploaded (YuvTextureWriter); others are converted (and scaled) on the player's queue.
struct Picture {
    double time = 0;
    std::weak_ptr<const AVFrame> decoded; // which decoded frame this is
    std::shared_ptr<const AVFrame> planes;
    std::shared_ptr<gpu::PixelBuffer> pixels;

    [[nodiscard]] bool isFrom(const std::weak_ptr<const AVFrame>& frame) const
    {
        return !decoded.owner_before(frame) && !frame.owner_before(decoded);
    }
    [[nodiscard]] int width() const { return planes ? planes->width : pixels->width(); }
    [[nodiscard]] int height() const { return planes ? planes->height : pixels->height(); }
};

} // namespace

// The decoding side, shared with the work on the player's queue.
struct PausedPlayer::State {
    State(const std::filesystem::path& path, QSize maximumSize)
        : picker(path, maximumSize)
        , queue("com.plumo.plumo3.PausedPlayer")
    {
    }

    // Used only on `queue`: the decoder, the frame it gave last and the one right after it, prepared ahead, and
    // whether the last answer was that prepared frame (the player steps on frame by frame, or plays).
    detail::FramePicker picker;
    std::optional<Picture> last;
    std::optional<Picture> ahead;
    bool stepping = false;
    platform::async::SerialQueue queue;

    std::optional<Picture> frameAt(double time, SeekTolerance tolerance)
    {
        // The exact frame for a time inside the last one: the decoder, already past it, would seek back for it.
        if (tolerance.isExact() && last && ahead && last->time <= time && time < ahead->time) {
            return last;
        }
        // The decoder stands right after the prepared frame, so a tolerant seek it would do takes the frame after
        // it: the prepared frame serves where the tolerance allows it.
        const bool aheadWithin = ahead && !tolerance.isExact() && ahead->time >= time - tolerance.before
            && ahead->time <= time + tolerance.after;
        std::optional<Picture> found = aheadWithin ? ahead : picture(picker.frameAt(time, tolerance));
        stepping = found && ahead && found->isFrom(ahead->decoded);
        last = std::move(found);
        ahead.reset();
        return last;
    }

    // While the main queue uploads the last frame, the next one is decoded (and converted where it must be),
    // unless a later seek already waits or it is prepared already. Frame by frame, the main queue also uploads it
    // ahead, so that the seek for it finds its texture filled.
    void prepareNext(unsigned long long forGeneration, const std::function<void(const Picture&)>& preload)
    {
        if (!last || ahead || forGeneration != generation) {
            return;
        }
        try {
            ahead = picture(picker.frameAfterLast());
        } catch (...) {
            ahead.reset(); // the seek that wants it reports the decoder's error
        }
        if (ahead && stepping) {
            preload(*ahead);
        }
    }
    std::atomic<unsigned long long> generation { 0 };

private:
    // The picture of a decoded frame: the one made already when the decoder gives the same frame again.
    std::optional<Picture> picture(const std::optional<detail::DecodedFrame>& decoded)
    {
        if (!decoded) {
            return std::nullopt;
        }
        for (const std::optional<Picture>* known : { &last, &ahead }) {
            if (*known && (*known)->isFrom(decoded->frame)) {
                return **known;
            }
        }
        Picture made { decoded->time, decoded->frame, nullptr, nullptr };
        const detail::FrameSource& source = picker.source();
        if (detail::YuvTextureWriter::accepts(*decoded->frame) && source.outputSize() == source.naturalSize()
            && QSize(decoded->frame->width, decoded->frame->height) == source.naturalSize()) {
            made.planes = decoded->frame;
        } else {
            made.pixels = picker.source().convert(*decoded->frame).pixels;
        }
        return made;
    }
};

// The shown side: main thread only, owned by the player alone, so its textures are never released on the queue.
// Textures shown before are kept for later pictures once their holders (such as the movie player, which lets go
// of one only when its seek's continuation runs) have moved on, instead of a new texture for every frame. A frame
// uploaded ahead waits in a texture of its own until a seek shows it.
struct PausedPlayer::Shown {
    std::shared_ptr<gpu::Texture> texture;
    std::shared_ptr<gpu::Texture> preloaded;
    std::weak_ptr<const AVFrame> preloadedFrame; // what `preloaded` holds
    std::weak_ptr<const AVFrame> shownFrame; // what `texture` holds
    std::optional<double> time;

    void show(const Picture& picture)
    {
        if (texture && picture.isFrom(shownFrame)) {
            return; // the frame shows already, as playback asks for it at each tick within it
        }
        if (preloaded && picture.isFrom(preloadedFrame)) {
            retire(std::move(texture));
            texture = std::move(preloaded);
        } else {
            if (!fits(texture, picture)) {
                std::shared_ptr<gpu::Texture> next = takeFree(picture);
                retire(std::move(texture));
                texture = std::move(next);
            }
            fill(*texture, picture);
        }
        shownFrame = picture.decoded;
        preloadedFrame.reset(); // a texture left preloaded takes a later frame
        time = picture.time;
    }

    void preload(const Picture& picture)
    {
        std::shared_ptr<gpu::Texture> target = takeFree(picture);
        fill(*target, picture);
        retire(std::move(preloaded));
        preloaded = std::move(target);
        preloadedFrame = picture.decoded;
    }

private:
    // Enough for the one the movie player still holds and one more; older ones go.
    static constexpr std::size_t keptTextures = 2;

    std::deque<std::shared_ptr<gpu::Texture>> earlier; // textures shown or preloaded before, the oldest first
    detail::YuvTextureWriter writer;

    void fill(gpu::Texture& target, const Picture& picture)
    {
        if (picture.planes) {
            writer.write(*picture.planes, target);
        } else {
            target.replaceRegion(picture.pixels->baseAddress(), picture.pixels->bytesPerRow());
        }
    }

    static bool fits(const std::shared_ptr<gpu::Texture>& candidate, const Picture& picture)
    {
        return candidate && candidate.use_count() == 1 && candidate->width() == picture.width()
            && candidate->height() == picture.height();
    }

    void retire(std::shared_ptr<gpu::Texture> texture)
    {
        if (!texture) {
            return;
        }
        earlier.push_back(std::move(texture));
        if (earlier.size() > keptTextures) {
            earlier.pop_front();
        }
    }

    // A texture for the picture other than the shown one: one kept from before or the one uploaded ahead once
    // nobody else holds it, else a new one.
    std::shared_ptr<gpu::Texture> takeFree(const Picture& picture)
    {
        const auto free = std::find_if(earlier.begin(), earlier.end(),
            [&](const std::shared_ptr<gpu::Texture>& candidate) { return fits(candidate, picture); });
        if (free != earlier.end()) {
            std::shared_ptr<gpu::Texture> taken = std::move(*free);
            earlier.erase(free);
            return taken;
        }
        if (fits(preloaded, picture)) {
            return std::move(preloaded);
        }
        gpu::TextureDescriptor descriptor;
        descriptor.pixelFormat = gpu::PixelFormat::bgra8Unorm;
        descriptor.width = picture.width();
        descriptor.height = picture.height();
        return gpu::Texture::create(gpu::Device::systemDefault(), descriptor);
    }
};

PausedPlayer::PausedPlayer(const std::filesystem::path& path, QSize maximumSize)
    : state_(std::make_shared<State>(path, maximumSize))
    , shown_(std::make_shared<Shown>())
{
}

PausedPlayer::~PausedPlayer() = default;

double PausedPlayer::duration() const { return state_->picker.source().duration(); }
QSize PausedPlayer::outputSize() const { return state_->picker.source().outputSize(); }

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
        std::optional<Picture> frame;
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
        state->prepareNext(generation, [shown](const Picture& ahead) {
            platform::async::MainQueue::async([shown, ahead] {
                if (const auto target = shown.lock()) {
                    try {
                        target->preload(ahead);
                    } catch (const std::exception&) {
                        // Nothing is lost: the seek that shows the frame uploads it again and reports the error.
                    }
                }
            });
        });
    });
    return promise;
}

std::shared_ptr<gpu::Texture> PausedPlayer::currentTexture() const { return shown_->texture; }
std::optional<double> PausedPlayer::currentTime() const { return shown_->time; }

} // namespace platform::media
