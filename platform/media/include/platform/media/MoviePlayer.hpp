#pragma once

#include <platform/media/AudioOutput.hpp>
#include <platform/media/MediaComposition.hpp>
#include <platform/media/VideoFrame.hpp>

#include <platform/async/Promise.hpp>
#include <platform/reactive/Relays.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gpu {
class Texture;
}

namespace platform::media {

class PausedPlayer;

enum class PlayerItemStatus { unknown, readyToPlay, failed };

// What a player plays: a movie file (its picture and first sound), or a composition (the picture of its first
// video track, the sound of every audio track at the volumes of the item's audio mix). The player opens it when
// it becomes its current item; its status then turns ready or failed.
class PlayerItem {
public:
    static std::shared_ptr<PlayerItem> fromFile(const std::filesystem::path& path);
    static std::shared_ptr<PlayerItem> fromComposition(MutableComposition composition);

    // Initial value unknown; set on the main queue.
    [[nodiscard]] const reactive::BehaviorRelay<PlayerItemStatus>& status() const { return status_; }
    // Why the item failed; empty otherwise.
    [[nodiscard]] const std::string& error() const { return error_; }
    // Seconds; only meaningful once ready.
    [[nodiscard]] double duration() const { return duration_; }
    // Emits each time playback reaches the end of the item.
    [[nodiscard]] const reactive::PublishRelay<bool>& playedToEnd() const { return playedToEnd_; }

    // Takes effect at once, also while the item plays. A file's sound plays at volume 1 whatever the mix says.
    void setAudioMix(AudioMix mix);
    [[nodiscard]] const AudioMix& audioMix() const { return audioMix_; }
    // The sounds the item plays, placed on its timeline.
    [[nodiscard]] std::vector<AudioMixTrack> sound() const;

private:
    friend class MoviePlayer;
    PlayerItem() = default;
    void open();
    void fail(const std::string& error);

    std::optional<std::filesystem::path> file_;
    std::optional<MutableComposition> composition_;
    std::vector<TrackSegment> picture_; // sourced segments of the picture, in time order
    bool fileHasSound_ = false;
    double duration_ = 0;
    AudioMix audioMix_;
    std::string error_;
    reactive::BehaviorRelay<PlayerItemStatus> status_ { PlayerItemStatus::unknown };
    reactive::PublishRelay<bool> playedToEnd_;
    std::function<void()> audioMixChanged_;
};

// Plays one item on the main thread: the sound through an audio output, whose progress is the clock the picture
// follows (the host clock where no sound plays), and the picture as a texture. Playback never loops: at the end
// it stops at the item's duration and the item reports it. A non-zero rate plays forward at normal speed.
class MoviePlayer {
public:
    explicit MoviePlayer(std::unique_ptr<AudioOutput> output = makeDefaultAudioOutput());
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Initial value none.
    [[nodiscard]] const reactive::BehaviorRelay<std::shared_ptr<PlayerItem>>& currentItem() const { return currentItem_; }
    // Stops playback and opens the item on the main queue (its status turns ready or failed there).
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);

    [[nodiscard]] const reactive::BehaviorRelay<float>& rate() const { return rate_; }
    void setRate(float rate);
    void play() { setRate(1); }
    void pause() { setRate(0); }

    // Seconds into the current item.
    [[nodiscard]] double currentTime() const;
    // Moves to `time` (kept within the item); the picture shown may be any frame within the tolerance, and the
    // current time becomes that frame's. Fulfils with true once that picture shows, false when a later seek or
    // item took its place.
    async::Promise<bool> seek(double time, SeekTolerance tolerance = SeekTolerance::exact());

    // Calls `block` on the main queue with the current time every `interval` seconds while playing, and after
    // each seek, pause and end. Returns the token for removeTimeObserver().
    int addPeriodicTimeObserver(double interval, std::function<void(double)> block);
    void removeTimeObserver(int token);

    // The picture at the current time; none before the first frame shows. `pictureChanged` emits with each.
    [[nodiscard]] std::shared_ptr<gpu::Texture> currentTexture() const;
    [[nodiscard]] const reactive::PublishRelay<bool>& pictureChanged() const { return pictureChanged_; }

private:
    struct Playback;
    struct Observer {
        double interval;
        std::function<void(double)> block;
        double lastTime;
    };

    void startPlayback();
    void stopPlayback();
    // Plays the item's sound from `from`, which becomes the clock's start.
    void restartSound(double from);
    void tick();
    void notifyObservers(bool force);
    async::Promise<bool> showPicture(double time, SeekTolerance tolerance);
    PausedPlayer& pictureSource(const std::filesystem::path& path);

    std::unique_ptr<AudioOutput> output_;
    reactive::BehaviorRelay<std::shared_ptr<PlayerItem>> currentItem_ { nullptr };
    reactive::BehaviorRelay<float> rate_ { 0 };
    reactive::PublishRelay<bool> pictureChanged_;
    std::unique_ptr<Playback> playback_;
    std::map<std::filesystem::path, std::unique_ptr<PausedPlayer>> pictureSources_;
    std::shared_ptr<gpu::Texture> texture_;
    double time_ = 0; // the time while paused, and where the running playback started
    unsigned long long generation_ = 0; // bumped by every seek, item change and play
    bool pictureBusy_ = false;
    std::map<int, Observer> observers_;
    int nextObserverToken_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace platform::media
