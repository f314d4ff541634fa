#include "Record/PreviewVideoManager.hpp"

#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"
#include "Record/PreviewFiles.hpp"
#include "Record/PreviewVideoError.hpp"

#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>
#include <HelpView/FloatingViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>

#include <QAbstractButton>
#include <QPushButton>
#include <QShortcut>

#include <cmath>
#include <system_error>

namespace record {

using platform::async::Promise;
using platform::media::PlayerItemStatus;
using platform::reactive::Observable;
using platform::reactive::Unit;

namespace {

    constexpr double scrubTolerance = 2.0 / 30;

} // namespace

std::shared_ptr<PreviewVideoManager> PreviewVideoManager::make(model::CompositionDocument compositionDocument,
    std::shared_ptr<composition_audio_reader::CompositionAudioReader> audioReader, std::filesystem::path videoURL,
    AudioOutputFactory makeAudioOutput)
{
    auto manager = std::shared_ptr<PreviewVideoManager>(new PreviewVideoManager(
        std::move(compositionDocument), std::move(audioReader), std::move(videoURL), std::move(makeAudioOutput)));
    manager->bind();
    manager->bindKeys();
    return manager;
}

PreviewVideoManager::PreviewVideoManager(model::CompositionDocument compositionDocument,
    std::shared_ptr<composition_audio_reader::CompositionAudioReader> audioReader, std::filesystem::path videoURL,
    AudioOutputFactory makeAudioOutput)
    : _compositionDocument(std::move(compositionDocument))
    , _audioReader(std::move(audioReader))
    , _videoURL(std::move(videoURL))
    , _canvasViewController(std::make_shared<PreviewVideoCanvasViewController>())
    , _toolbarViewController(std::make_shared<PreviewVideoToolbarViewController>())
    , _welcomeViewTransitioningDelegate(std::make_shared<WelcomeViewTransitioningDelegate>())
    , makeAudioOutput_(std::move(makeAudioOutput))
{
}

PreviewVideoManager::~PreviewVideoManager()
{
    _disposeBag.dispose();
    removeTimeObserver();
}

void PreviewVideoManager::bind()
{
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    const auto& toolbar = *_toolbarViewController;

    doneObservable_ = toolbar.doneButtonObservable()
                          .flatMap([weak](Unit) {
                              return Observable<bool>::create([weak](platform::reactive::Observer<bool> observer) {
                                  if (const auto self = weak.lock()) {
                                      self->confirmDone()
                                          .then([observer](bool proceed) {
                                              observer.onNext(proceed);
                                              observer.onCompleted();
                                          })
                                          .catchError([observer](const std::exception_ptr&) { observer.onCompleted(); });
                                  } else {
                                      observer.onCompleted();
                                  }
                                  return platform::reactive::Disposable::empty();
                              });
                          })
                          .filter([](bool proceed) { return proceed; })
                          .map([](bool) { return Unit {}; })
                          .doOnNext([weak](Unit) {
                              if (const auto self = weak.lock()) {
                                  self->cleanUp();
                              }
                          });

    toolbar.activityButtonObservable()
        .subscribe([weak](Unit) {
            if (const auto self = weak.lock()) {
                self->exportAndShare();
            }
        })
        .disposed(_disposeBag);
    toolbar.playButtonObservable()
        .subscribe([weak](Unit) {
            if (const auto self = weak.lock()) {
                self->togglePlayback();
            }
        })
        .disposed(_disposeBag);
    platform::ui::Slider* scrubber = toolbar.scrubberSlider();
    scrubber->touchBegins()
        .subscribe([weak](float) {
            if (const auto self = weak.lock()) {
                self->scrubBegan();
            }
        })
        .disposed(_disposeBag);
    scrubber->valueChanges()
        .subscribe([weak](float value) {
            if (const auto self = weak.lock()) {
                self->scrubChanged(value);
            }
        })
        .disposed(_disposeBag);
    scrubber->touchEnds()
        .subscribe([weak](float value) {
            if (const auto self = weak.lock()) {
                self->scrubEnded(value);
            }
        })
        .disposed(_disposeBag);
    toolbar.audioMixerButtonObservable()
        .flatMap([weak](Unit) {
            const auto self = weak.lock();
            return self ? self->toggleAudioMixer() : Observable<AudioMixerChange>::empty();
        })
        .subscribe([weak](const AudioMixerChange& change) {
            if (const auto self = weak.lock()) {
                self->setAudioLevel(change.first, change.second);
            }
        })
        .disposed(_disposeBag);
}

void PreviewVideoManager::bindKeys()
{
    // The keyboard works the toolbar's own controls, so a disabled control ignores its key too.
    QWidget* toolbarView = _toolbarViewController->view();
    for (QWidget* control : std::initializer_list<QWidget*> { _toolbarViewController->playButton(),
             _toolbarViewController->scrubberSlider(), _toolbarViewController->audioMixerButton(),
             _toolbarViewController->activityButton(), _toolbarViewController->doneButton() }) {
        control->setFocusPolicy(Qt::NoFocus);
    }
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    const auto shortcut = [toolbarView](const QKeySequence& keys, std::function<void()> action) {
        auto* item = new QShortcut(keys, toolbarView);
        item->setContext(Qt::WindowShortcut);
        QObject::connect(item, &QShortcut::activated, toolbarView, std::move(action));
    };
    const QPointer<platform::ui::Button> play = _toolbarViewController->playButton();
    const QPointer<platform::ui::Button> done = _toolbarViewController->doneButton();
    const QPointer<PreviewToolbarButton> save = _toolbarViewController->activityButton();
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [save] {
        if (save) {
            save->click();
        }
    });
    shortcut(QKeySequence(Qt::Key_Space), [play] {
        if (play) {
            play->click();
        }
    });
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        shortcut(QKeySequence(key), [done] {
            if (done) {
                done->click();
            }
        });
    }
    const std::pair<QKeyCombination, double> moves[] = { { QKeyCombination(Qt::Key_Left), -1.0 },
        { QKeyCombination(Qt::Key_Right), 1.0 }, { QKeyCombination(Qt::ShiftModifier, Qt::Key_Left), -5.0 },
        { QKeyCombination(Qt::ShiftModifier, Qt::Key_Right), 5.0 } };
    for (const auto& [keys, seconds] : moves) {
        shortcut(QKeySequence(keys), [weak, seconds = seconds] {
            if (const auto self = weak.lock()) {
                self->seekBy(seconds);
            }
        });
    }
}

void PreviewVideoManager::seekBy(double seconds)
{
    const auto total = duration();
    if (!total || !std::isfinite(*total) || !_toolbarViewController->scrubberSlider()->isEnabled()) {
        return;
    }
    const double time = std::clamp(_player->currentTime() + seconds, 0.0, *total);
    _player->seek(time);
    _seekToZeroBeforePlay = time >= *total;
    updateScrubber();
}

Promise<void> PreviewVideoManager::loadAsset()
{
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    const std::filesystem::path path = _videoURL;
    return Promise<LoadedAsset>([path](auto resolve, auto) {
        platform::async::globalQueue().async([path, resolve] {
            LoadedAsset asset { path, std::nullopt, {} };
            try {
                asset.properties = platform::media::probeAsset(path);
            } catch (const std::exception& error) {
                asset.error = QString::fromStdString(error.what());
            }
            resolve(asset);
        });
    })
        .then([weak](const LoadedAsset& asset) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->preparePlayer(asset);
            const auto& info = self->_avCompositionInfo;
            if (info && info->cameraAudioTrack && info->prerecAudioTracks) {
                self->_toolbarViewController->showAudioMixerButton();
            }
        });
}

void PreviewVideoManager::preparePlayer(const LoadedAsset& asset)
{
    if (!asset.properties) {
        showPlaybackError(asset.error);
        return;
    }
    if (!asset.properties->playable) {
        showPlaybackError(QStringLiteral("the movie has nothing to play"));
        return;
    }
    try {
        _avCompositionInfo
            = makeCompositionInfo({ asset.path, *asset.properties }, _compositionDocument, _audioReader.get());
    } catch (const std::exception& error) {
        showPlaybackError(QString::fromStdString(error.what()));
        return;
    }
    assetDuration_ = _avCompositionInfo ? platform::media::seconds(_avCompositionInfo->avComposition.duration())
                                        : asset.properties->duration;
    _playerItem = _avCompositionInfo ? platform::media::PlayerItem::fromComposition(_avCompositionInfo->avComposition)
                                     : platform::media::PlayerItem::fromFile(asset.path);
    updateAudioMix();

    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    _playerItem->status()
        .asObservable()
        .distinctUntilChanged()
        .subscribe([weak](PlayerItemStatus status) {
            if (const auto self = weak.lock()) {
                self->playerItemStatusChanged(status);
            }
        })
        .disposed(_disposeBag);
    _playerItem->playedToEnd()
        .subscribe([weak](bool) {
            if (const auto self = weak.lock()) {
                self->_seekToZeroBeforePlay = true;
            }
        })
        .disposed(_disposeBag);

    _seekToZeroBeforePlay = false;
    _player = std::make_shared<platform::media::MoviePlayer>(makeAudioOutput_());
    _player->currentItem()
        .subscribe([weak](const std::shared_ptr<platform::media::PlayerItem>& item) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (item) {
                self->_canvasViewController->playerView()->setPlayer(self->_player);
                self->setPlayButtonSelected(self->isPlaying());
            } else {
                self->setPlaybackControlsEnabled(false);
            }
        })
        .disposed(_disposeBag);
    _player->rate()
        .subscribe([weak](float) {
            if (const auto self = weak.lock()) {
                self->setPlayButtonSelected(self->isPlaying());
            }
        })
        .disposed(_disposeBag);
    if (_player->currentItem().value() != _playerItem) {
        _player->replaceCurrentItem(_playerItem);
        setPlayButtonSelected(isPlaying());
    }

    _toolbarViewController->scrubberSlider()->setCurrentValue(0);
    _toolbarViewController->elapsedTimeLabel()->setText(PreviewVideoToolbarViewController::timeText(0));
    _toolbarViewController->remainingTimeLabel()->setText(
        PreviewVideoToolbarViewController::timeText(static_cast<float>(assetDuration_)));
}

void PreviewVideoManager::playerItemStatusChanged(PlayerItemStatus status)
{
    setPlayButtonSelected(isPlaying());
    switch (status) {
    case PlayerItemStatus::unknown:
        removeTimeObserver();
        updateScrubber();
        setPlaybackControlsEnabled(false);
        return;
    case PlayerItemStatus::readyToPlay:
        addTimeObserver();
        setPlaybackControlsEnabled(true);
        return;
    case PlayerItemStatus::failed:
        showPlaybackError(QString::fromStdString(_playerItem->error()));
        return;
    }
}

void PreviewVideoManager::showPlaybackError(const QString& detail)
{
    removeTimeObserver();
    updateScrubber();
    setPlaybackControlsEnabled(false);
    showAlert(common::failureAlert(record_keys::notPlayableFailure, QStringLiteral("Preview playback failed"), detail));
}

void PreviewVideoManager::showAlert(std::unique_ptr<QMessageBox> alert)
{
    QWidget* window = _toolbarViewController->view()->window();
    alert->setParent(window, alert->windowFlags());
    alert->setWindowModality(Qt::WindowModal);
    currentAlert_ = std::move(alert);
    currentAlert_->open();
    if (const auto floating = help_view::FloatingViewController::current()) {
        floating->bringToFront();
    }
}

bool PreviewVideoManager::isPlaying() const
{
    return _player && (_restoreAfterScrubbingRate != 0 || _player->rate().value() != 0);
}

void PreviewVideoManager::setPlayButtonSelected(bool selected)
{
    _toolbarViewController->playButton()->setSelected(selected);
}

void PreviewVideoManager::setPlaybackControlsEnabled(bool enabled)
{
    _toolbarViewController->playButton()->setEnabled(enabled);
    _toolbarViewController->scrubberSlider()->setEnabled(enabled);
}

void PreviewVideoManager::togglePlayback()
{
    if (isPlaying()) {
        _player->pause();
        setPlayButtonSelected(false);
        return;
    }
    if (_audioMixNeedsUpdate) {
        updateAudioMix();
    }
    if (_seekToZeroBeforePlay) {
        _seekToZeroBeforePlay = false;
        if (_player) {
            _player->seek(0);
            _player->play();
        }
    } else if (_player) {
        _player->play();
    }
    setPlayButtonSelected(true);
}

std::optional<double> PreviewVideoManager::duration() const
{
    if (!_player) {
        return std::nullopt;
    }
    const auto& item = _player->currentItem().value();
    if (!item || item->status().value() != PlayerItemStatus::readyToPlay) {
        return std::nullopt;
    }
    return item->duration();
}

double PreviewVideoManager::timeObserverInterval(double durationSeconds, double scrubberWidth)
{
    if (!std::isfinite(durationSeconds)) {
        return 0.1;
    }
    return std::min(0.5 * durationSeconds / scrubberWidth, 0.1);
}

void PreviewVideoManager::addTimeObserver()
{
    const auto total = duration();
    if (!total || !_player) {
        return;
    }
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    const double interval = timeObserverInterval(*total, _toolbarViewController->scrubberSlider()->width());
    removeTimeObserver();
    _timeObserver = _player->addPeriodicTimeObserver(interval, [weak](double) {
        if (const auto self = weak.lock()) {
            self->updateScrubber();
        }
    });
}

void PreviewVideoManager::removeTimeObserver()
{
    if (_timeObserver) {
        if (_player) {
            _player->removeTimeObserver(*_timeObserver);
        }
        _timeObserver.reset();
    }
}

void PreviewVideoManager::updateScrubber()
{
    const auto total = duration();
    if (!total || !std::isfinite(*total) || *total <= 0) {
        return;
    }
    const double now = _player->currentTime();
    _toolbarViewController->scrubberSlider()->setCurrentValue(static_cast<float>(now / *total));
    _toolbarViewController->elapsedTimeLabel()->setText(PreviewVideoToolbarViewController::timeText(static_cast<float>(now)));
    _toolbarViewController->remainingTimeLabel()->setText(
        PreviewVideoToolbarViewController::timeText(static_cast<float>(*total) - static_cast<float>(now)));
}

void PreviewVideoManager::scrubBegan()
{
    if (_player) {
        _restoreAfterScrubbingRate = _player->rate().value();
        _player->setRate(0);
        removeTimeObserver();
    }
}

void PreviewVideoManager::scrubChanged(float value)
{
    const auto total = duration();
    if (!total || !std::isfinite(*total)) {
        return;
    }
    const double time = *total * value;
    _player->seek(time, { scrubTolerance, scrubTolerance });
    _toolbarViewController->elapsedTimeLabel()->setText(PreviewVideoToolbarViewController::timeText(static_cast<float>(time)));
    _toolbarViewController->remainingTimeLabel()->setText(
        PreviewVideoToolbarViewController::timeText(static_cast<float>(*total - time)));
}

void PreviewVideoManager::scrubEnded(float value)
{
    if (!_timeObserver) {
        const auto total = duration();
        if (!total) {
            return;
        }
        if (std::isfinite(*total)) {
            _player->seek(*total * value);
            addTimeObserver();
            _seekToZeroBeforePlay = _player->currentTime() >= *total;
        }
    }
    if (_restoreAfterScrubbingRate != 0 && _player) {
        const float rate = _restoreAfterScrubbingRate;
        _restoreAfterScrubbingRate = 0;
        _player->setRate(rate);
    }
}

AudioMixerViewController* PreviewVideoManager::presentedAudioMixer() const
{
    return dynamic_cast<AudioMixerViewController*>(_toolbarViewController->presentedViewController());
}

Observable<AudioMixerChange> PreviewVideoManager::toggleAudioMixer()
{
    if (presentedAudioMixer() != nullptr) {
        _toolbarViewController->dismiss(true);
        return Observable<AudioMixerChange>::empty();
    }
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    return Observable<AudioMixerChange>::create([weak](platform::reactive::Observer<AudioMixerChange> observer) {
        auto inner = std::make_shared<platform::reactive::Disposable>();
        auto stopped = std::make_shared<bool>(false);
        if (const auto self = weak.lock()) {
            self->presentAudioMixer()
                .then([observer, inner, stopped](const std::shared_ptr<AudioMixerViewController>& mixer) {
                    if (!*stopped) {
                        *inner = mixer->observable().subscribe([observer](const AudioMixerChange& change) { observer.onNext(change); });
                    }
                })
                .catchError([observer](const std::exception_ptr&) { observer.onCompleted(); });
        } else {
            observer.onCompleted();
        }
        return platform::reactive::Disposable::create([inner, stopped] {
            *stopped = true;
            inner->dispose();
        });
    });
}

Promise<std::shared_ptr<AudioMixerViewController>> PreviewVideoManager::presentAudioMixer()
{
    // Named, not bound by structure: lambdas capture them (clang 14 cannot capture structured bindings).
    auto pending = Promise<std::shared_ptr<AudioMixerViewController>>::pending();
    const auto promise = pending.first;
    const auto resolver = pending.second;
    auto mixer = std::make_shared<AudioMixerViewController>(_prerecAudioLevel, _cameraAudioLevel);
    mixer->configurePopover(_toolbarViewController->audioMixerButton(), _toolbarViewController->view());
    _toolbarViewController->presentRaisingFloatingPlayer(mixer, true, [resolver, mixer] { resolver.fulfill(mixer); });
    return promise;
}

void PreviewVideoManager::setAudioLevel(AudioMixerChangeType type, float value)
{
    (type == AudioMixerChangeType::prerec ? _prerecAudioLevel : _cameraAudioLevel) = value;
    if (isPlaying()) {
        updateAudioMix();
    } else {
        _audioMixNeedsUpdate = true;
    }
}

void PreviewVideoManager::updateAudioMix()
{
    if (!_avCompositionInfo) {
        return;
    }
    _audioMix = makeAudioMix(*_avCompositionInfo, _prerecAudioLevel, _cameraAudioLevel);
    if (_playerItem) {
        _playerItem->setAudioMix(*_audioMix);
    }
    _audioMixHasBeenUpdated = true;
    _audioMixNeedsUpdate = false;
}

void PreviewVideoManager::showReadyMessage()
{
    auto sheet = std::make_shared<PreviewWelcomeViewController>(
        QStringLiteral("Your video is ready!"), PreviewWelcomeButtons::play | PreviewWelcomeButtons::save);
    sheet->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
    sheet->setTransitioningDelegate(_welcomeViewTransitioningDelegate);
    sheet->setPreferredContentSize(PreviewWelcomeViewController::preferredSize);
    _toolbarViewController->presentRaisingFloatingPlayer(sheet, true);
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    if (const auto& play = sheet->playButtonObservable()) {
        play->take(1)
            .subscribe([weak](Unit) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                self->_toolbarViewController->dismiss(true, [weak] {
                    if (const auto manager = weak.lock()) {
                        manager->togglePlayback();
                    }
                });
            })
            .disposed(_disposeBag);
    }
    if (const auto& save = sheet->saveButtonObservable()) {
        save->take(1)
            .subscribe([weak](Unit) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                self->_toolbarViewController->dismiss(true, [weak] {
                    if (const auto manager = weak.lock()) {
                        manager->exportAndShare();
                    }
                });
            })
            .disposed(_disposeBag);
    }
}

Promise<bool> PreviewVideoManager::confirmDone()
{
    if (_exportSession) {
        // Removing the file being written would pull it from under the export: stop it, then let Done go on.
        exportCancelledByDone_ = true;
        _exportSession->cancelExport();
        auto pending = Promise<bool>::pending();
        const auto resolver = pending.second;
        afterExport([resolver] { resolver.fulfill(true); });
        return pending.first;
    }
    if (_hasSavedVideo) {
        return Promise<bool>::resolved(true);
    }
    if (presentedAudioMixer() != nullptr) {
        _toolbarViewController->dismiss(true);
    }
    return presentUnsavedWarning();
}

Promise<bool> PreviewVideoManager::presentUnsavedWarning()
{
    auto pending = Promise<bool>::pending();
    const auto promise = pending.first;
    const auto resolver = pending.second;
    auto warning = std::make_unique<QMessageBox>();
    warning->setText(common::localizedString(QStringLiteral("preview.video-warning.message"),
        QStringLiteral("Message for an action sheet warning that the video has not been saved")));
    QPushButton* remove = warning->addButton(common::localizedString(QStringLiteral("preview.video-warning-delete.option"),
                                                 QStringLiteral("Option to delete the video in a preview action sheet")),
        QMessageBox::DestructiveRole);
    QPushButton* cancel = warning->addButton(
        common::localizedString(QStringLiteral("action.cancel.button"), QStringLiteral("Title of a button that cancels")),
        QMessageBox::RejectRole);
    warning->setDefaultButton(cancel);
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    QObject::connect(warning.get(), &QMessageBox::buttonClicked, [weak, remove, resolver](QAbstractButton* clicked) {
        const bool proceed = clicked == remove;
        if (proceed) {
            if (const auto self = weak.lock()) {
                self->_hasSavedVideo = true;
            }
        }
        resolver.fulfill(proceed);
    });
    // Closed without a choice (Escape): the preview stays.
    QObject::connect(warning.get(), &QDialog::rejected, [resolver] { resolver.fulfill(false); });
    showAlert(std::move(warning));
    return promise;
}

void PreviewVideoManager::cleanUp()
{
    if (_player) {
        _player->pause();
    }
    removeTimeObserver();
    if (_outputURL) {
        removePreviewFile(*_outputURL);
        _outputURL.reset();
    }
    // Nothing else keeps the recording: leaving it would fill the temporary folder.
    removePreviewFile(_videoURL);
}

} // namespace record
