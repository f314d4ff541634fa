#include "platform/media/MoviePlayer.hpp"

#include "platform/media/AssetProbe.hpp"
#include "platform/media/HostClock.hpp"
#include "platform/media/MediaError.hpp"
#include "platform/media/MixedAudioReader.hpp"
#include "platform/media/PausedPlayer.hpp"

#include <platform/async/MainQueue.hpp>

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

    // The player's picture and clock advance at most this often.
    constexpr std::chrono::milliseconds tickInterval { 10 };

} // namespace

std::shared_ptr<PlayerItem> PlayerItem::fromFile(const std::filesystem::path& path)
{
    auto item = std::shared_ptr<PlayerItem>(new PlayerItem());
    item->file_ = path;
    return item;
}

std::shared_ptr<PlayerItem> PlayerItem::fromComposition(MutableComposition composition)
{
    auto item = std::shared_ptr<PlayerItem>(new PlayerItem());
    item->composition_ = std::move(composition);
    return item;
}

void PlayerItem::setAudioMix(AudioMix mix)
{
    audioMix_ = std::move(mix);
    if (audioMixChanged_) {
        audioMixChanged_();
    }
}

std::vector<AudioMixTrack> PlayerItem::sound() const
{
    if (composition_) {
        return audioMixTracks(*composition_, audioMix_);
    }
    if (file_ && fileHasSound_) {
        return { AudioMixTrack { *file_, 1, 0, 0, std::nullopt } };
    }
    return {};
}

void PlayerItem::fail(const std::string& error)
{
    error_ = error;
    status_.accept(PlayerItemStatus::failed);
}

void PlayerItem::open()
{
    if (status_.value() != PlayerItemStatus::unknown) {
        return;
    }
    try {
        if (file_) {
            const AssetProperties properties = probeAsset(*file_);
            if (!properties.playable) {
                throw MediaException(MediaError::unsupportedCodec, file_->string());
            }
            duration_ = properties.duration;
            fileHasSound_ = !properties.audioTracks.empty();
            if (properties.hasVideo) {
                picture_.push_back({ *file_, {}, { {}, mediaTimeFromSeconds(duration_) } });
            }
        } else {
            duration_ = seconds(composition_->duration());
            const auto videoTracks = composition_->tracks(MediaType::video);
            if (!videoTracks.empty()) {
                for (const TrackSegment& segment : videoTracks.front()->segments) {
                    if (!segment.isEmpty()) {
                        picture_.push_back(segment);
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    status_.accept(PlayerItemStatus::readyToPlay);
}

// A running playback: where it started on the item's timeline and on the clocks.
struct MoviePlayer::Playback {
    double startTime = 0;
    double startHostTime = 0;
    std::shared_ptr<MixedAudioReader> sound; // none when nothing sounds
    QTimer timer;
};

MoviePlayer::MoviePlayer(std::unique_ptr<AudioOutput> output)
    : output_(std::move(output))
{
}

MoviePlayer::~MoviePlayer()
{
    *alive_ = false;
    stopPlayback();
    if (const auto& item = currentItem_.value()) {
        item->audioMixChanged_ = nullptr;
    }
}

void MoviePlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item)
{
    setRate(0);
    if (const auto& previous = currentItem_.value()) {
        previous->audioMixChanged_ = nullptr;
    }
    ++generation_;
    pictureSources_.clear();
    texture_.reset();
    time_ = 0;
    if (item) {
        item->audioMixChanged_ = [this] { restartSound(currentTime()); };
        async::MainQueue::async([item, alive = std::weak_ptr<bool>(alive_), this] {
            if (alive.expired()) {
                return;
            }
            item->open();
            if (currentItem_.value() == item && item->status().value() == PlayerItemStatus::readyToPlay) {
                showPicture(0, SeekTolerance::exact());
            }
        });
    }
    currentItem_.accept(std::move(item));
}

double MoviePlayer::currentTime() const
{
    if (!playback_) {
        return time_;
    }
    const auto& sound = playback_->sound;
    double elapsed = hostTimeNow() - playback_->startHostTime;
    // While sound plays, the frames it has played are the clock; after its end the host clock takes over, never
    // going back.
    if (sound) {
        const long long rendered = output_->renderedFrameCount();
        const double played = static_cast<double>(rendered) / MixedAudioReader::sampleRate;
        elapsed = rendered < sound->frameCount() ? played : std::max(elapsed, played);
    }
    const auto& item = currentItem_.value();
    return std::min(playback_->startTime + elapsed, item ? item->duration() : 0.0);
}

void MoviePlayer::setRate(float rate)
{
    const auto& item = currentItem_.value();
    const bool playable = item && item->status().value() == PlayerItemStatus::readyToPlay;
    const float effective = playable ? rate : 0;
    if (effective != 0 && !playback_ && time_ < item->duration()) {
        startPlayback();
    } else if (effective == 0 && playback_) {
        time_ = currentTime();
        stopPlayback();
        notifyObservers(true);
    }
    if (rate_.value() != (playback_ ? effective : 0)) {
        rate_.accept(playback_ ? effective : 0);
    }
}

void MoviePlayer::startPlayback()
{
    playback_ = std::make_unique<Playback>();
    QObject::connect(&playback_->timer, &QTimer::timeout, [this] { tick(); });
    playback_->timer.start(tickInterval);
    restartSound(time_);
}

void MoviePlayer::restartSound(double now)
{
    if (!playback_) {
        return;
    }
    output_->stop();
    playback_->startTime = now;
    playback_->startHostTime = hostTimeNow();
    playback_->sound.reset();
    std::vector<AudioMixTrack> tracks = currentItem_.value()->sound();
    for (AudioMixTrack& track : tracks) {
        track.timelineStart -= now; // the mix starts where playback does
    }
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                     [](const AudioMixTrack& track) {
                         return track.duration && track.timelineStart + *track.duration <= 0;
                     }),
        tracks.end());
    if (tracks.empty()) {
        return;
    }
    try {
        playback_->sound = std::make_shared<MixedAudioReader>(std::move(tracks), SampleLayout::interleaved);
        output_->start(mixRenderCallback(playback_->sound), playback_->startHostTime);
    } catch (const MediaException&) {
        playback_->sound.reset(); // the picture plays on in silence, on the host clock
    }
}

void MoviePlayer::stopPlayback()
{
    if (playback_) {
        playback_->timer.stop();
        output_->stop();
        playback_.reset();
    }
}

void MoviePlayer::tick()
{
    const auto item = currentItem_.value();
    const double now = currentTime();
    if (now >= item->duration()) {
        time_ = item->duration();
        stopPlayback();
        rate_.accept(0);
        showPicture(time_, SeekTolerance::exact());
        notifyObservers(true);
        item->playedToEnd().accept(true);
        return;
    }
    // The frame on screen at the clock, exactly: the frame after it is prepared (and uploaded) ahead, and a frame
    // shown early would make the next tick's frame lie behind the decoder, which then seeks back for it.
    if (!pictureBusy_) {
        showPicture(now, SeekTolerance::exact());
    }
    notifyObservers(false);
}

void MoviePlayer::notifyObservers(bool force)
{
    const double now = currentTime();
    // Blocks may remove observers: work on a copy of the tokens.
    std::vector<int> tokens;
    for (const auto& [token, observer] : observers_) {
        tokens.push_back(token);
    }
    for (const int token : tokens) {
        const auto found = observers_.find(token);
        if (found == observers_.end()) {
            continue;
        }
        Observer& observer = found->second;
        if (force || now < observer.lastTime || now - observer.lastTime >= observer.interval) {
            observer.lastTime = now;
            const auto block = observer.block;
            block(now);
        }
    }
}

async::Promise<bool> MoviePlayer::seek(double time, SeekTolerance tolerance)
{
    const auto& item = currentItem_.value();
    if (!item || item->status().value() != PlayerItemStatus::readyToPlay) {
        return async::Promise<bool>::resolved(false);
    }
    const double target = std::clamp(std::isfinite(time) ? time : 0.0, 0.0, item->duration());
    time_ = target;
    restartSound(target);
    ++generation_;
    const unsigned long long generation = generation_;
    return showPicture(target, tolerance).then([this, generation, alive = std::weak_ptr<bool>(alive_)](bool shown) {
        if (alive.expired() || generation != generation_) {
            return false;
        }
        notifyObservers(true);
        return shown;
    });
}

PausedPlayer& MoviePlayer::pictureSource(const std::filesystem::path& path)
{
    auto& source = pictureSources_[path];
    if (!source) {
        source = std::make_unique<PausedPlayer>(path);
    }
    return *source;
}

async::Promise<bool> MoviePlayer::showPicture(double time, SeekTolerance tolerance)
{
    const auto& item = currentItem_.value();
    const MediaTime at = mediaTimeFromSeconds(time);
    const auto segment = std::find_if(item->picture_.rbegin(), item->picture_.rend(),
        [&](const TrackSegment& candidate) { return candidate.target.start <= at; });
    if (segment == item->picture_.rend()) {
        return async::Promise<bool>::resolved(true); // nothing to show there: sound only
    }
    const double offset = seconds(segment->sourceStart - segment->target.start);
    PausedPlayer* source = nullptr;
    try {
        source = &pictureSource(*segment->source);
    } catch (const MediaException&) {
        return async::Promise<bool>::resolved(false);
    }
    pictureBusy_ = true;
    const unsigned long long generation = generation_;
    const bool exact = tolerance.isExact();
    return source->seek(time + offset, tolerance)
        .then([this, source, offset, generation, exact, alive = std::weak_ptr<bool>(alive_)](bool shown) {
            if (alive.expired()) {
                return false;
            }
            pictureBusy_ = false;
            if (!shown || generation != generation_) {
                return false;
            }
            texture_ = source->currentTexture();
            if (!playback_ && !exact && source->currentTime()) {
                time_ = *source->currentTime() - offset; // a tolerant seek lands on the frame it found
            }
            pictureChanged_.accept(true);
            return true;
        })
        .recover([this, alive = std::weak_ptr<bool>(alive_)](const std::exception_ptr&) {
            if (!alive.expired()) {
                pictureBusy_ = false;
            }
            return false;
        });
}

int MoviePlayer::addPeriodicTimeObserver(double interval, std::function<void(double)> block)
{
    const int token = nextObserverToken_++;
    observers_[token] = { std::max(interval, 0.0), std::move(block), currentTime() };
    return token;
}

void MoviePlayer::removeTimeObserver(int token) { observers_.erase(token); }

std::shared_ptr<gpu::Texture> MoviePlayer::currentTexture() const { return texture_; }

} // namespace platform::media
