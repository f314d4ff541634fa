#pragma once

#include <Record/AudioMixerViewController.hpp>
#include <Record/PreviewComposition.hpp>
#include <Record/PreviewVideoCanvasViewController.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/PreviewWelcomeViewController.hpp>

#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/async/Promise.hpp>
#include <platform/media/MovieExporter.hpp>
#include <platform/media/MoviePlayer.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>

#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class ShareSheet;
}

namespace record {

struct MovieExportFormat;

// The preview of a freshly recorded movie: it loads the movie, plays the recorded file or the playback
// composition that separates the camera's sound from the prerecorded one, drives the toolbar and the canvas,
// mixes the two sounds, and asks before a movie that was neither shared nor discarded is left behind.
// Main thread only; every closure holds the manager weakly.
class PreviewVideoManager : public std::enable_shared_from_this<PreviewVideoManager> {
public:
    using AudioOutputFactory = std::function<std::unique_ptr<platform::media::AudioOutput>()>;

    static std::shared_ptr<PreviewVideoManager> make(model::CompositionDocument compositionDocument,
        std::shared_ptr<composition_audio_reader::CompositionAudioReader> audioReader, std::filesystem::path videoURL,
        AudioOutputFactory makeAudioOutput = &platform::media::makeDefaultAudioOutput);
    ~PreviewVideoManager();
    PreviewVideoManager(const PreviewVideoManager&) = delete;
    PreviewVideoManager& operator=(const PreviewVideoManager&) = delete;

    // Loads the movie off the main thread and builds the player on it; never rejects (a failure shows its alert).
    platform::async::Promise<void> loadAsset();

    [[nodiscard]] const std::shared_ptr<PreviewVideoCanvasViewController>& canvasViewController() const
    {
        return _canvasViewController;
    }
    [[nodiscard]] const std::shared_ptr<PreviewVideoToolbarViewController>& toolbarViewController() const
    {
        return _toolbarViewController;
    }
    // Presents the ready sheet over the toolbar; its Play starts playback once.
    void showReadyMessage();
    // Emits once the user has finished with the preview (after the unsaved-movie warning, when one was due).
    [[nodiscard]] const platform::reactive::Observable<platform::reactive::Unit>& doneObservable() const
    {
        return *doneObservable_;
    }

    // The periodic observer's interval: half a point of scrubber per update, at most 0.1 s.
    [[nodiscard]] static double timeObserverInterval(double durationSeconds, double scrubberWidth);

    [[nodiscard]] bool isPlaying() const;
    void togglePlayback();
    void scrubBegan();
    void scrubChanged(float value);
    void scrubEnded(float value);
    // Moves the playhead by `seconds`, kept within the movie (the arrow keys).
    void seekBy(double seconds);
    void setAudioLevel(AudioMixerChangeType type, float value);
    void updateAudioMix();
    // Exports the movie with the current levels (or takes the export that still matches them) and offers it in
    // the share sheet; a failed export shows why.
    void exportAndShare();
    // The file to share: the recording itself without a playback composition, else an export of it.
    platform::async::Promise<std::filesystem::path> exportMovie();
    platform::async::Promise<bool> confirmDone();
    // Stops playback and removes the movie files the preview leaves: its export and the recording.
    void cleanUp();

    [[nodiscard]] const std::shared_ptr<platform::media::MoviePlayer>& player() const { return _player; }
    [[nodiscard]] float prerecAudioLevel() const { return _prerecAudioLevel; }
    [[nodiscard]] float cameraAudioLevel() const { return _cameraAudioLevel; }
    [[nodiscard]] bool hasCompositionInfo() const { return _avCompositionInfo.has_value(); }
    [[nodiscard]] const std::optional<platform::media::AudioMix>& audioMix() const { return _audioMix; }
    [[nodiscard]] bool isExporting() const { return _exportSession != nullptr; }
    [[nodiscard]] const std::optional<std::filesystem::path>& outputURL() const { return _outputURL; }
    [[nodiscard]] bool hasSavedVideo() const { return _hasSavedVideo; }
    // The share sheet on screen, if any.
    [[nodiscard]] platform::ui::ShareSheet* presentedShareSheet() const;
    // The alert or warning on screen, if any.
    [[nodiscard]] QMessageBox* currentAlert() const { return currentAlert_.get(); }

private:
    PreviewVideoManager(model::CompositionDocument compositionDocument,
        std::shared_ptr<composition_audio_reader::CompositionAudioReader> audioReader, std::filesystem::path videoURL,
        AudioOutputFactory makeAudioOutput);
    void bind();
    void bindKeys();

    struct LoadedAsset {
        std::filesystem::path path;
        std::optional<platform::media::AssetProperties> properties;
        QString error; // why loading failed
    };
    void preparePlayer(const LoadedAsset& asset);
    void playerItemStatusChanged(platform::media::PlayerItemStatus status);
    // The alert that the movie cannot be played; what went wrong goes to the log.
    void showPlaybackError(const QString& detail);
    [[nodiscard]] std::optional<double> duration() const;
    void updateScrubber();
    void addTimeObserver();
    void removeTimeObserver();
    void setPlayButtonSelected(bool selected);
    void setPlaybackControlsEnabled(bool enabled);
    [[nodiscard]] AudioMixerViewController* presentedAudioMixer() const;
    platform::reactive::Observable<AudioMixerChange> toggleAudioMixer();
    platform::async::Promise<std::shared_ptr<AudioMixerViewController>> presentAudioMixer();
    platform::async::Promise<bool> presentUnsavedWarning();
    void startExport(const MovieExportFormat& format, const std::filesystem::path& outputURL,
        const platform::async::Resolver<std::filesystem::path>& resolver);
    void exportEnded(const platform::async::Resolver<std::filesystem::path>& resolver);
    // Runs `handler` once no export runs any more.
    void afterExport(std::function<void()> handler);
    void presentShareSheet(const std::filesystem::path& url);
    void showShareResult(bool completed, const std::optional<QString>& error);
    void showAlert(std::unique_ptr<QMessageBox> alert);

    platform::reactive::DisposeBag _disposeBag;
    model::CompositionDocument _compositionDocument;
    std::shared_ptr<composition_audio_reader::CompositionAudioReader> _audioReader;
    std::filesystem::path _videoURL;
    std::shared_ptr<PreviewVideoCanvasViewController> _canvasViewController;
    std::shared_ptr<PreviewVideoToolbarViewController> _toolbarViewController;
    std::shared_ptr<WelcomeViewTransitioningDelegate> _welcomeViewTransitioningDelegate;
    AudioOutputFactory makeAudioOutput_;
    std::optional<AVCompositionInfo> _avCompositionInfo;
    std::optional<platform::media::AudioMix> _audioMix;
    std::shared_ptr<platform::media::PlayerItem> _playerItem;
    std::shared_ptr<platform::media::MoviePlayer> _player;
    std::shared_ptr<platform::media::MovieExporter> _exportSession;
    std::unique_ptr<QTimer> exportProgressTimer_;
    std::vector<std::function<void()>> exportEndHandlers_;
    bool exportCancelledByDone_ = false;
    std::optional<std::filesystem::path> _outputURL;
    std::optional<int> _timeObserver;
    double assetDuration_ = 0;
    bool _hasSavedVideo = false;
    bool _seekToZeroBeforePlay = false;
    float _restoreAfterScrubbingRate = 0;
    bool _audioMixNeedsUpdate = false;
    bool _audioMixHasBeenUpdated = false;
    float _prerecAudioLevel = 1.0F;
    float _cameraAudioLevel = 1.0F;
    std::optional<platform::reactive::Observable<platform::reactive::Unit>> doneObservable_;
    std::unique_ptr<QMessageBox> currentAlert_;
};

} // namespace record
