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
#include <limits>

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

// What the queue hands to the main queue while it steps on: the frame uploaded ahead, then where it ends.
struct AheadMessages {
    std::function<void(const Picture&)> preload;
    std::function<void(const Picture&, double)> ends;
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
    // ahead, and once it is on its way the decoder is fed on: the frame after it tells where it ends, so that the
    // seek for it can be answered on the main queue at once.
    void prepareNext(unsigned long long forGeneration, const AheadMessages& messages)
    {
        if (!last || ahead || forGeneration != generation) {
            return;
        }
        try {
            ahead = picture(picker.takeFrameAfterLast());
        } catch (...) {
            ahead.reset(); // the seek that wants it reports the decoder's error
        }
        if (!ahead) {
            return;
        }
        if (stepping) {
            messages.preload(*ahead);
        }
        try {
            const std::optional<double> next = picker.timeOfFrameAfterLast();
            if (stepping) {
                messages.ends(*ahead, next ? *next : std::numeric_limits<double>::infinity());
            }
        } catch (...) {
            // Left unknown: the seek for the frame goes through the queue, which reports the error.
        }
    }

    // The main queue showed the prepared frame for a seek of `forGeneration` without asking here: it is the last
    // frame now, and the one after it is prepared.
    void advance(
        unsigned long long forGeneration, const std::weak_ptr<const AVFrame>& shownFrame, const AheadMessages& messages)
    {
        if (forGeneration != generation || !ahead || !ahead->isFrom(shownFrame)) {
            return;
        }
        last = std::move(ahead);
        ahead.reset();
        stepping = true;
        prepareNext(forGeneration, messages);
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
    std::weak_ptr<const AVFrame> shownFrame; // what `texture` holds
    std::optional<double> time;
    // The seek whose frame shows: while it is the latest, none waits on the queue.
    unsigned long long answeredGeneration = 0;

    // A time within the shown frame: it stays. The end of a frame is known once the decoder gave the one after.
    [[nodiscard]] bool showsFrameFor(double at) const
    {
        return texture && time && shownEnd && *time <= at && at < *shownEnd;
    }

    // The frame uploaded ahead, when it is the one for the time and was prepared after the latest seek.
    [[nodiscard]] std::optional<Picture> preloadedFor(double at, unsigned long long generation) const
    {
        if (preloaded && preloadedPicture && preloadedEnd && preloadedGeneration == generation
            && preloadedPicture->time <= at && at < *preloadedEnd) {
            return preloadedPicture;
        }
        return std::nullopt;
    }

    void show(const Picture& picture)
    {
        if (texture && picture.isFrom(shownFrame)) {
            return; // the frame shows already, as playback asks for it at each tick within it
        }
        if (preloaded && preloadedPicture && picture.isFrom(preloadedPicture->decoded)) {
            retire(std::move(texture));
            texture = std::move(preloaded);
            shownEnd = preloadedEnd;
        } else {
            if (!fits(texture, picture)) {
                std::shared_ptr<gpu::Texture> next = takeFree(picture);
                retire(std::move(texture));
                texture = std::move(next);
            }
            fill(*texture, picture);
            shownEnd.reset();
        }
        shownFrame = picture.decoded;
        preloadedPicture.reset(); // a texture left preloaded takes a later frame
        preloadedEnd.reset();
        time = picture.time;
    }

    void preload(const Picture& picture, unsigned long long generation)
    {
        std::shared_ptr<gpu::Texture> target = takeFree(picture);
        fill(*target, picture);
        retire(std::move(preloaded));
        preloaded = std::move(target);
        preloadedPicture = picture;
        preloadedEnd.reset();
        preloadedGeneration = generation;
    }

    void learnEnd(const Picture& picture, double end)
    {
        if (preloadedPicture && picture.isFrom(preloadedPicture->decoded)) {
            preloadedEnd = end;
        }
    }

    // The messages for the frames the queue prepares after the seek of `generation`, run on the main queue.
    static AheadMessages messages(const std::weak_ptr<Shown>& shown, unsigned long long generation)
    {
        return {
            [shown, generation](const Picture& ahead) {
                platform::async::MainQueue::async([shown, generation, ahead] {
                    if (const auto target = shown.lock()) {
                        try {
                            target->preload(ahead, generation);
                        } catch (const std::exception&) {
                            // Nothing is lost: the seek that shows the frame uploads it again and reports the error.
                        }
                    }
                });
            },
            [shown](const Picture& ahead, double end) {
                platform::async::MainQueue::async([shown, ahead, end] {
                    if (const auto target = shown.lock()) {
                        target->learnEnd(ahead, end);
                    }
                });
            },
        };
    }

private:
    // Enough for the one the movie player still holds and one more; older ones go.
    static constexpr std::size_t keptTextures = 2;

    std::optional<double> shownEnd;
    std::optional<Picture> preloadedPicture; // what `preloaded` holds
    std::optional<double> preloadedEnd;
    unsigned long long preloadedGeneration = 0;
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

double PausedPlayer::duration() const
{
    return state_->picker.source().duration();
}
QSize PausedPlayer::outputSize() const
{
    return state_->picker.source().outputSize();
}

platform::async::Promise<bool> PausedPlayer::seek(double time, SeekTolerance tolerance)
{
    if (tolerance.isExact()) {
        if (std::optional<bool> answer = answerAtOnce(time)) {
            return platform::async::Promise<bool>::resolved(*answer);
        }
    }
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
                    target->answeredGeneration = generation;
                }
                resolver.fulfill(true);
            } catch (...) {
                resolver.reject(std::current_exception());
            }
        });
        state->prepareNext(generation, Shown::messages(shown, generation));
    });
    return promise;
}

// Exact seeks within the shown frame, or within the frame uploaded ahead as playback and stepping ask for it,
// need nothing from the decoder: they settle here, and the decoder moves on to the frame after.
std::optional<bool> PausedPlayer::answerAtOnce(double time)
{
    Shown& shown = *shown_;
    const unsigned long long latest = state_->generation;
    if (shown.answeredGeneration != latest) {
        return std::nullopt; // a seek waits on the queue: its frame is to show after this one
    }
    if (shown.showsFrameFor(time)) {
        return true;
    }
    const std::optional<Picture> ahead = shown.preloadedFor(time, latest);
    if (!ahead) {
        return std::nullopt;
    }
    const unsigned long long generation = ++state_->generation;
    shown.show(*ahead); // a swap of textures: the frame is uploaded already
    shown.answeredGeneration = generation;
    state_->queue.async([state = state_, messages = Shown::messages(shown_, generation), generation,
                            frame = ahead->decoded] { state->advance(generation, frame, messages); });
    return true;
}

std::shared_ptr<gpu::Texture> PausedPlayer::currentTexture() const
{
    return shown_->texture;
}
std::optional<double> PausedPlayer::currentTime() const
{
    return shown_->time;
}

} // namespace platform::media
