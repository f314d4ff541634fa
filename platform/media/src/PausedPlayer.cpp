#include "platform/media/PausedPlayer.hpp"

#include "FramePicker.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/Device.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>

namespace platform::media {

namespace {

// Frames decoded past the shown one before the queue waits for the main queue to show them: enough while stepping
// on for the decoder never to stand still however the main queue's uploads fall; two otherwise, so that the next
// frame and where it ends are known.
constexpr std::size_t framesAheadWhileStepping = 3;
constexpr std::size_t framesAheadOtherwise = 2;

constexpr double unbounded = std::numeric_limits<double>::infinity();

// A frame ready to show: converted (and scaled) to BGRA on the player's queue, where frames decoded ahead are
// converted while the main queue uploads the frames before them, so that an upload is all a frame costs it.
struct Picture {
    double time = 0;
    std::weak_ptr<const AVFrame> decoded; // which decoded frame this is
    std::shared_ptr<gpu::PixelBuffer> pixels;

    [[nodiscard]] bool isFrom(const std::weak_ptr<const AVFrame>& frame) const
    {
        return !decoded.owner_before(frame) && !frame.owner_before(decoded);
    }
    [[nodiscard]] bool isSameAs(const Picture& other) const { return isFrom(other.decoded); }
    [[nodiscard]] int width() const { return pixels->width(); }
    [[nodiscard]] int height() const { return pixels->height(); }
};

// Where a frame of frames decoded one after the other ends: where the frame at `next` starts; after the last one,
// never when the decoder has no frame after it, else not known yet.
std::optional<double> startOfNext(const std::deque<Picture>& frames, std::size_t next, bool lastIsTheMoviesLast)
{
    if (next < frames.size()) {
        return frames[next].time;
    }
    return lastIsTheMoviesLast ? std::optional(unbounded) : std::nullopt;
}

// The queue's answer to a seek: the frame, and the frames decoded after it so far, in order. The last of them
// ends where the movie does when the decoder has given every frame.
struct Answer {
    unsigned long long generation = 0;
    std::optional<Picture> frame;
    std::deque<Picture> following;
    bool followingReachEnd = false;
    bool stepping = false; // the frame was one decoded ahead: the player steps on, or plays
};

} // namespace

// The decoding side, used only on the player's queue but for `generation`, which the main thread bumps with
// every seek it sends there: work for an earlier seek then stops.
struct PausedPlayer::State {
    State(const std::filesystem::path& path, QSize maximumSize)
        : picker(path, maximumSize)
        , queue("com.plumo.plumo3.PausedPlayer")
    {
    }

    detail::FramePicker picker;
    std::optional<Picture> last; // the frame the main queue shows, as far as the queue knows
    std::deque<Picture> following; // decoded after `last`, in order
    bool followingReachEnd = false; // the decoder has no frame after `following`
    bool stepping = false;
    platform::async::SerialQueue queue;
    std::atomic<unsigned long long> generation { 0 };
    std::weak_ptr<Shown> shown;

    // The frame for the time, from the frames on hand where one of them is it, else from the decoder; the frames
    // on hand after it stay.
    Answer answer(unsigned long long forGeneration, double time, SeekTolerance tolerance)
    {
        try {
            return answerFromKnownOrDecoder(forGeneration, time, tolerance);
        } catch (...) {
            forgetKnownFrames(); // where the decoder stands is unknown now
            throw;
        }
    }

    // The main queue showed a frame decoded ahead, without asking here.
    void shownAhead(const std::weak_ptr<const AVFrame>& frame)
    {
        const auto match = std::find_if(
            following.begin(), following.end(), [&](const Picture& candidate) { return candidate.isFrom(frame); });
        if (match == following.end()) {
            return;
        }
        last = *match;
        following.erase(following.begin(), match + 1);
        stepping = true;
    }

    // Decodes the next frame ahead, hands it to the main queue, and comes back for the one after it until enough
    // are ahead; one frame a turn, so that a seek waits for at most one frame's decoding.
    static void decodeAhead(const std::shared_ptr<State>& state, unsigned long long forGeneration);

private:
    Answer answerFromKnownOrDecoder(unsigned long long forGeneration, double time, SeekTolerance tolerance)
    {
        std::deque<Picture> known = std::move(following);
        if (last) {
            known.push_front(*last);
        }
        std::optional<std::size_t> chosen = knownFrameFor(known, time, tolerance);
        if (!chosen) {
            const std::optional<Picture> found = picture(picker.frameAt(time, tolerance), known);
            const auto match = found ? std::find_if(known.begin(), known.end(),
                                           [&](const Picture& candidate) { return candidate.isSameAs(*found); })
                                     : known.end();
            if (match != known.end()) {
                chosen = static_cast<std::size_t>(match - known.begin());
            } else {
                // Before every frame on hand, or after them: the decoder went on or back, and stands after this one.
                known.clear();
                followingReachEnd = false;
                last = found;
            }
        }
        stepping = chosen && (!last || !known[*chosen].isSameAs(*last));
        if (chosen) {
            last = known[*chosen];
            known.erase(known.begin(), known.begin() + static_cast<std::ptrdiff_t>(*chosen) + 1);
        }
        following = std::move(known);
        return { forGeneration, last, following, followingReachEnd, stepping };
    }

    // Frames on hand are answered from only while they follow each other as the decoder gave them.
    void forgetKnownFrames()
    {
        last.reset();
        following.clear();
        followingReachEnd = false;
    }

    // Where the time falls among frames whose ends are known; for a tolerant seek, the first within its tolerance.
    [[nodiscard]] std::optional<std::size_t> knownFrameFor(
        const std::deque<Picture>& known, double time, SeekTolerance tolerance) const
    {
        for (std::size_t index = 0; index < known.size(); ++index) {
            const double start = known[index].time;
            if (!tolerance.isExact()) {
                if (start >= time - tolerance.before && start <= time + tolerance.after) {
                    return index;
                }
                continue;
            }
            const std::optional<double> end = startOfNext(known, index + 1, followingReachEnd);
            if (end && start <= time && time < *end) {
                return index;
            }
        }
        return std::nullopt;
    }

    // The picture of a decoded frame: the one made already when the decoder gives a frame on hand again.
    std::optional<Picture> picture(const std::optional<detail::DecodedFrame>& decoded, const std::deque<Picture>& known)
    {
        if (!decoded) {
            return std::nullopt;
        }
        const auto match = std::find_if(
            known.begin(), known.end(), [&](const Picture& candidate) { return candidate.isFrom(decoded->frame); });
        if (match != known.end()) {
            return *match;
        }
        return Picture { decoded->time, decoded->frame, picker.source().convert(*decoded->frame).pixels };
    }
};

// The shown side: main thread only, owned by the player alone, so its textures are never released on the queue.
// Textures shown before are kept for later pictures once their holders (such as the movie player, which lets go
// of one only when its seek's continuation runs) have moved on, instead of a new texture for every frame. Frames
// decoded ahead wait here in order, the next of them in a texture of its own while the player steps on.
struct PausedPlayer::Shown : std::enable_shared_from_this<Shown> {
    std::shared_ptr<gpu::Texture> texture;
    std::optional<double> time;
    // The seek whose frame shows: while it is the latest, none waits on the queue.
    unsigned long long answeredGeneration = 0;

    // A time within the shown frame: it stays. The end of a frame is known once the decoder gave the one after.
    [[nodiscard]] bool showsFrameFor(double at) const
    {
        return texture && time && shownEnd && *time <= at && at < *shownEnd;
    }

    [[nodiscard]] bool hasAheadFor(double at) const { return aheadIn(ahead, at) != ahead.end(); }

    // Shows the frame decoded ahead for the time, when its end is known; its decoded frame, to tell the queue, or
    // none when no frame ahead is for the time (or its upload failed: the queue then shows it and reports why).
    std::optional<std::weak_ptr<const AVFrame>> showAheadFor(double at)
    {
        const auto match = aheadIn(ahead, at);
        if (match == ahead.end()) {
            return std::nullopt;
        }
        try {
            upload(*match);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        for (auto skipped = ahead.begin(); skipped != match; ++skipped) {
            retire(std::move(skipped->texture));
        }
        Ahead next = std::move(*match);
        ahead.erase(ahead.begin(), match + 1);
        showUploaded(std::move(next));
        stepping = true;
        scheduleUploadAhead();
        return shownFrame;
    }

    void take(const Answer& answer)
    {
        answeredGeneration = answer.generation;
        aheadGeneration = 0; // until the answer's frame shows, no frame after it may
        stepping = answer.stepping;
        std::deque<Ahead> previous = std::move(ahead);
        ahead.clear();
        // Frames uploaded ahead for an earlier seek keep their textures where the answer still has them ahead.
        const auto uploaded = [&](const Picture& picture) -> std::shared_ptr<gpu::Texture> {
            for (Ahead& candidate : previous) {
                if (candidate.texture && candidate.picture.isSameAs(picture)) {
                    return std::move(candidate.texture);
                }
            }
            return nullptr;
        };
        if (answer.frame) {
            Ahead shownNow { *answer.frame, std::nullopt, uploaded(*answer.frame) };
            if (!(texture && shownNow.picture.isFrom(shownFrame))) {
                upload(shownNow);
                showUploaded(std::move(shownNow));
            }
            shownEnd = startOfNext(answer.following, 0, answer.followingReachEnd);
        }
        aheadGeneration = answer.generation;
        for (std::size_t index = 0; index < answer.following.size(); ++index) {
            const Picture& picture = answer.following[index];
            ahead.push_back(
                { picture, startOfNext(answer.following, index + 1, answer.followingReachEnd), uploaded(picture) });
        }
        for (Ahead& dropped : previous) {
            retire(std::move(dropped.texture));
        }
        uploadAhead();
    }

    // A frame the queue decoded ahead, after the last one it sent.
    void arrive(unsigned long long generation, const Picture& picture)
    {
        if (generation != aheadGeneration) {
            return;
        }
        endLast(picture.time);
        ahead.push_back({ picture, std::nullopt, nullptr });
        uploadAhead();
    }

    // The queue has no frame after the last one it sent.
    void reachEnd(unsigned long long generation)
    {
        if (generation == aheadGeneration) {
            endLast(unbounded);
        }
    }

    [[nodiscard]] unsigned long long generationAhead() const { return aheadGeneration; }

private:
    struct Ahead {
        Picture picture;
        std::optional<double> end; // known once the frame after it is decoded
        std::shared_ptr<gpu::Texture> texture; // uploaded already
    };

    // Frames uploaded before a seek asks for them while stepping on: the next one.
    static constexpr std::size_t uploadedAhead = 1;
    // Enough for the one the movie player still holds and one more; older ones go.
    static constexpr std::size_t keptTextures = 2;

    std::weak_ptr<const AVFrame> shownFrame; // what `texture` holds
    std::optional<double> shownEnd;
    std::deque<Ahead> ahead;
    unsigned long long aheadGeneration = 0; // the seek whose following frames `ahead` holds
    bool stepping = false;
    bool uploadScheduled = false;
    std::deque<std::shared_ptr<gpu::Texture>> earlier; // textures shown before, the oldest first

    // The frame ahead for the time, among those whose ends are known.
    template <typename Frames> static auto aheadIn(Frames& frames, double at) -> decltype(frames.begin())
    {
        return std::find_if(frames.begin(), frames.end(), [&](const Ahead& candidate) {
            return candidate.end && candidate.picture.time <= at && at < *candidate.end;
        });
    }

    void endLast(double end)
    {
        if (!ahead.empty()) {
            ahead.back().end = end;
        } else {
            shownEnd = end;
        }
    }

    void showUploaded(Ahead shownNow)
    {
        retire(std::move(texture));
        texture = std::move(shownNow.texture);
        shownFrame = shownNow.picture.decoded;
        shownEnd = shownNow.end;
        time = shownNow.picture.time;
    }

    // The upload ahead of the next frame, run after the seek that showed the frame before it has settled.
    void scheduleUploadAhead()
    {
        if (uploadScheduled) {
            return;
        }
        uploadScheduled = true;
        platform::async::MainQueue::async([self = weak_from_this()] {
            if (const auto shown = self.lock()) {
                shown->uploadScheduled = false;
                shown->uploadAhead();
            }
        });
    }

    void uploadAhead()
    {
        if (!stepping) {
            return;
        }
        const std::size_t count = std::min(uploadedAhead, ahead.size());
        for (std::size_t index = 0; index < count; ++index) {
            try {
                upload(ahead[index]);
            } catch (const std::exception&) {
                return; // nothing is lost: the seek that shows the frame uploads it again and reports the error
            }
        }
    }

    void upload(Ahead& frame)
    {
        if (frame.texture) {
            return;
        }
        std::shared_ptr<gpu::Texture> target = takeFree(frame.picture);
        target->replaceRegion(frame.picture.pixels->baseAddress(), frame.picture.pixels->bytesPerRow());
        frame.texture = std::move(target);
    }

    static bool fits(const std::shared_ptr<gpu::Texture>& candidate, const Picture& picture)
    {
        return candidate && candidate.use_count() == 1 && candidate->width() == picture.width()
            && candidate->height() == picture.height();
    }

    void retire(std::shared_ptr<gpu::Texture> retired)
    {
        if (!retired) {
            return;
        }
        earlier.push_back(std::move(retired));
        if (earlier.size() > keptTextures) {
            earlier.pop_front();
        }
    }

    // A texture for the picture: one kept from before once nobody else holds it, else a new one.
    std::shared_ptr<gpu::Texture> takeFree(const Picture& picture)
    {
        const auto free = std::find_if(earlier.begin(), earlier.end(),
            [&](const std::shared_ptr<gpu::Texture>& candidate) { return fits(candidate, picture); });
        if (free != earlier.end()) {
            std::shared_ptr<gpu::Texture> taken = std::move(*free);
            earlier.erase(free);
            return taken;
        }
        gpu::TextureDescriptor descriptor;
        descriptor.pixelFormat = gpu::PixelFormat::bgra8Unorm;
        descriptor.width = picture.width();
        descriptor.height = picture.height();
        return gpu::Texture::create(gpu::Device::systemDefault(), descriptor);
    }
};

void PausedPlayer::State::decodeAhead(const std::shared_ptr<State>& state, unsigned long long forGeneration)
{
    const std::size_t wanted = state->stepping ? framesAheadWhileStepping : framesAheadOtherwise;
    if (forGeneration != state->generation || !state->last || state->followingReachEnd
        || state->following.size() >= wanted || !state->picker.decodesOn()) {
        return;
    }
    std::optional<Picture> next;
    try {
        next = state->picture(state->picker.takeFrameAfterLast(), state->following);
    } catch (...) {
        state->forgetKnownFrames(); // the next seek meets the error again and reports it
        return;
    }
    const std::weak_ptr<Shown> shown = state->shown;
    if (!next) {
        state->followingReachEnd = true;
        platform::async::MainQueue::async([shown, forGeneration] {
            if (const auto target = shown.lock()) {
                target->reachEnd(forGeneration);
            }
        });
        return;
    }
    state->following.push_back(*next);
    platform::async::MainQueue::async([shown, forGeneration, picture = std::move(*next)] {
        if (const auto target = shown.lock()) {
            target->arrive(forGeneration, picture);
        }
    });
    state->queue.async([state, forGeneration] { decodeAhead(state, forGeneration); });
}

PausedPlayer::PausedPlayer(const std::filesystem::path& path, QSize maximumSize)
    : state_(std::make_shared<State>(path, maximumSize))
    , shown_(std::make_shared<Shown>())
{
    state_->shown = shown_;
}

PausedPlayer::~PausedPlayer()
{
    ++state_->generation; // the queue stops decoding ahead for nobody
}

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
    Shown& shown = *shown_;
    // Exact seeks within the shown frame, or within a frame decoded ahead as playback and stepping ask for it,
    // need nothing from the decoder, unless a seek waits on the queue: its frame is to show after this one.
    if (tolerance.isExact() && showsAtOnce(time)) {
        if (shown.showsFrameFor(time)) {
            return platform::async::Promise<bool>::resolved(true);
        }
        if (const auto frame = shown.showAheadFor(time)) {
            state_->queue.async([state = state_, generation = shown.generationAhead(), frame = *frame] {
                if (generation == state->generation) {
                    state->shownAhead(frame);
                    State::decodeAhead(state, generation);
                }
            });
            return platform::async::Promise<bool>::resolved(true);
        }
    }
    // Not a structured binding: lambdas below capture the resolver.
    auto pending = platform::async::Promise<bool>::pending();
    auto promise = std::move(pending.first);
    const auto resolver = pending.second;
    const unsigned long long generation = ++state_->generation;
    state_->queue.async([state = state_, generation, time, tolerance, resolver] {
        if (generation != state->generation) {
            platform::async::MainQueue::async([resolver] { resolver.fulfill(false); });
            return;
        }
        std::optional<Answer> answer;
        try {
            answer = state->answer(generation, time, tolerance);
        } catch (...) {
            platform::async::MainQueue::async([resolver, error = std::current_exception()] { resolver.reject(error); });
            return;
        }
        platform::async::MainQueue::async(
            [decoding = std::weak_ptr<State>(state), shown = state->shown, answer = std::move(*answer), resolver] {
                const auto current = decoding.lock();
                const auto target = shown.lock();
                if (!current || !target || answer.generation != current->generation) {
                    resolver.fulfill(false);
                    return;
                }
                try {
                    target->take(answer);
                    resolver.fulfill(true);
                } catch (...) {
                    resolver.reject(std::current_exception());
                }
            });
        State::decodeAhead(state, generation);
    });
    return promise;
}

bool PausedPlayer::showsAtOnce(double time) const
{
    const Shown& shown = *shown_;
    return shown.answeredGeneration == state_->generation && (shown.showsFrameFor(time) || shown.hasAheadFor(time));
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
