// The project screen plays its composition in real time: sound from a moment of the host clock, one frame per
// display-link frame at the time elapsed since then, and afterwards the frame at the playhead again.
#include "ProjectView/ProjectViewController.hpp"

#include "ProjectView/PlaybackClock.hpp"
#include "ProjectView/ProjectViewError.hpp"
#include "ViewStyling.hpp"

#include <AudioPlayer/AudioSampleReader.hpp>
#include <Camera/Camera.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <platform/media/HostClock.hpp>

#include <cmath>
#include <cstdio>

namespace project_view {

namespace {

using platform::async::Promise;

void printError(const char* prefix, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s%s\n", prefix, exception.what());
    } catch (...) {
        std::fprintf(stderr, "%sunknown error\n", prefix);
    }
}

} // namespace

void ProjectViewController::play()
{
    // One playback at a time: a start still on its way, or running, is not started again.
    if (!isViewLoaded() || _playToolbarViewController) {
        return;
    }
    const std::int64_t startTick
        = playbackStartTick(_compositionDocument.playheadTick, _compositionDocument.composition.duration);
    _playToolbarViewController = std::make_shared<PlayToolbarViewController>(static_cast<int>(startTick));
    const QPointer<ProjectViewController> weakSelf(this);
    _playToolbarViewController->pauseButtonObservable()
        .take(1)
        .subscribe([weakSelf](platform::reactive::Unit) {
            if (weakSelf) {
                weakSelf->pause();
            }
        })
        .disposed(_disposeBag);
    setFocusAndExposureInfoHidden(true);
    stopScrubbing();

    const auto nilSelf = [] { return ProjectViewException(ProjectViewError::nilSelf); };
    setExpanded(true, _playToolbarViewController, nullptr, std::nullopt, false)
        .then([weakSelf, startTick, nilSelf]() -> Promise<void> {
            if (!weakSelf) {
                return Promise<void>::rejected(nilSelf());
            }
            return weakSelf->_memoryManager->startPlaying(startTick);
        })
        .then([weakSelf, nilSelf]() -> Promise<std::optional<PlaybackMedia>> {
            if (!weakSelf) {
                return Promise<std::optional<PlaybackMedia>>::rejected(nilSelf());
            }
            // While playing the display link draws the composition, camera layers included.
            if (weakSelf->_isCameraUsed) {
                weakSelf->camera().detachRenderableView(weakSelf->_metalView);
            }
            return weakSelf->prepareMedia();
        })
        .then([weakSelf, nilSelf](const std::optional<PlaybackMedia>& media) -> Promise<void> {
            if (!weakSelf) {
                return Promise<void>::rejected(nilSelf());
            }
            return weakSelf->startPlayback(media);
        })
        .catchError([](std::exception_ptr error) { printError("", error); })
        .then([weakSelf] {
            if (!weakSelf) {
                return;
            }
            ProjectViewController& self = *weakSelf;
            self.setExpanded(false, self._projectToolbarViewController, nullptr,
                    requiredNamedColor(QStringLiteral("standardPanelBackground")), false)
                .catchError([](std::exception_ptr error) { printError("", error); });
            self._playToolbarViewController.reset();
            self.setFocusAndExposureInfoHidden(false);
            if (self._isCameraUsed) {
                self.camera().attachRenderableView(self._metalView);
            }
        });
}

void ProjectViewController::pause()
{
    if (_runner && _runner->isRunning()) {
        _runner->stop();
    }
}

Promise<std::optional<ProjectViewController::PlaybackMedia>> ProjectViewController::prepareMedia()
{
    const model::Composition composition = _compositionDocument.composition;
    const std::int64_t startTick = playbackStartTick(_compositionDocument.playheadTick, composition.duration);
    const QPointer<ProjectViewController> weakSelf(this);
    return recording_.locateVideos()(composition)
        .then([composition, startTick](const sequential_video_reader::VideoAssetLocator& locate) {
            return sequential_video_reader::installReaders(composition, startTick, locate,
                [](const model::ComposedElement& layer,
                    std::shared_ptr<sequential_video_reader::PixelBufferProvider> reader) {
                    if (const auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(layer.worker)) {
                        video->attachPixelBufferProvider(std::move(reader), 0);
                    }
                })
                .then([composition, startTick, locate] {
                    return composition_audio_reader::CompositionAudioReader::make(composition, startTick, true, locate);
                });
        })
        .then([weakSelf](const std::shared_ptr<composition_audio_reader::CompositionAudioReader>& reader)
                  -> std::optional<PlaybackMedia> {
            if (!weakSelf) {
                throw ProjectViewException(ProjectViewError::nilSelf);
            }
            if (!reader) {
                return std::nullopt;
            }
            // The mix reader shares the audio reader's life.
            const std::shared_ptr<platform::media::MixedAudioReader> mix(reader, &reader->audioReader());
            auto player = std::make_shared<audio_player::AudioPlayer>(
                audio_player::makeMixReader(mix), false, weakSelf->services_.makeAudioOutput());
            return PlaybackMedia { reader, std::move(player) };
        });
}

Promise<void> ProjectViewController::startPlayback(std::optional<PlaybackMedia> media)
{
    _hideScrubberUUID.reset();
    _playButton->hide();
    _scrubberContainerView->hide();

    const std::int64_t playhead = _compositionDocument.playheadTick;
    const double duration = _compositionDocument.composition.duration;
    const double audioStartSecond = platform::media::hostTimeNow() + audioStartDelaySeconds;
    std::shared_ptr<audio_player::AudioPlayer> player = media ? media->audioPlayer : nullptr;
    if (player) {
        try {
            player->play(audioStartSecond);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "AUDIO PLAYER ERROR: %s\n", error.what());
        }
    }

    if (_runner) {
        _runner->invalidate();
    }
    _runner = std::make_unique<display_link::DisplayLinkRunner>(playbackFramesPerSecond, services_.makeDisplayLink());
    const double startValue = static_cast<double>(playbackStartTick(playhead, duration));
    auto clock = std::make_shared<PlaybackClock>(audioStartSecond, startValue, duration);
    const QPointer<ProjectViewController> weakSelf(this);
    return _runner
        ->start([weakSelf, clock](const display_link::DisplayLinkRunner& runner) {
            if (!weakSelf) {
                return false;
            }
            return clock->advance(
                runner.timestamp(),
                [weakSelf](double tick) {
                    weakSelf->_playTick = tick;
                    if (weakSelf->_playToolbarViewController) {
                        weakSelf->_playToolbarViewController->timeLabelView()->setTick(static_cast<int>(std::trunc(tick)));
                    }
                },
                [weakSelf](double tick) {
                    worker::FrameRequest request;
                    request.parentTransform = weakSelf->transforms_.canvasToViewToRenderer;
                    weakSelf->_metalView->renderer
                        = worker::makeCompositionRenderer(weakSelf->_compositionDocument.composition, request, tick);
                    weakSelf->_metalView->draw();
                    weakSelf->_memoryManager->advance(static_cast<std::int64_t>(std::trunc(tick)));
                });
        })
        .catchError([](std::exception_ptr error) { printError("", error); })
        .then([weakSelf, player]() -> Promise<void> {
            if (!weakSelf) {
                return Promise<void>::rejected(ProjectViewException(ProjectViewError::nilSelf));
            }
            return weakSelf->windDown(player);
        });
}

Promise<void> ProjectViewController::windDown(std::shared_ptr<audio_player::AudioPlayer> audioPlayer)
{
    if (audioPlayer) {
        audioPlayer->stop();
    }
    const model::Composition composition = _compositionDocument.composition;
    std::vector<Promise<void>> detaching;
    for (const model::VideoLayerPlacement& placement : model::videoLayerPlacements(composition)) {
        if (const auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(placement.layer.worker)) {
            detaching.push_back(video->detachPixelBufferProvider());
        }
    }
    const QPointer<ProjectViewController> weakSelf(this);
    const auto nilSelf = [] { return ProjectViewException(ProjectViewError::nilSelf); };
    return Promise<void>::all(std::move(detaching))
        .then([weakSelf, nilSelf]() -> Promise<std::vector<model::LoadResult>> {
            if (!weakSelf) {
                return Promise<std::vector<model::LoadResult>>::rejected(nilSelf());
            }
            weakSelf->_memoryManager->stopPlaying();
            return weakSelf->_memoryManager->prepare(static_cast<double>(weakSelf->_compositionDocument.playheadTick));
        })
        .then([weakSelf, nilSelf](const std::vector<model::LoadResult>&) -> Promise<void> {
            if (!weakSelf) {
                return Promise<void>::rejected(nilSelf());
            }
            const model::Composition& composition = weakSelf->_compositionDocument.composition;
            const std::int64_t playhead = weakSelf->_compositionDocument.playheadTick;
            // Pages turned with the arrow keys go back to those the page ticks name.
            for (const auto& layer : composition.composedElements) {
                const auto pdf = std::dynamic_pointer_cast<worker::PdfElementWorker>(layer.worker);
                if (pdf && !pdf->hasPageTicks()) {
                    pdf->updatePageIndex(playhead - layer.startTick);
                }
            }
            return worker::CompositionWorker(composition)
                .seekAsync(static_cast<double>(playhead), windDownSeekTolerance);
        })
        .then([weakSelf, nilSelf]() -> Promise<void> {
            if (!weakSelf) {
                return Promise<void>::rejected(nilSelf());
            }
            ProjectViewController& self = *weakSelf;
            worker::FrameRequest request;
            request.parentTransform = self.transforms_.canvasToViewToRenderer;
            self._metalView->renderer = worker::makeCompositionRenderer(self._compositionDocument.composition,
                request, static_cast<double>(self._compositionDocument.playheadTick));
            self._metalView->draw();
            self._runner.reset();
            self._playTick.reset();
            self._playButton->show();
            self._scrubberContainerView->show();
            return Promise<void>::resolved();
        });
}

void ProjectViewController::handleRightArrowKey() { turnPdfPages(true); }

void ProjectViewController::handleLeftArrowKey() { turnPdfPages(false); }

void ProjectViewController::turnPdfPages(bool forward)
{
    std::optional<double> tick = _playTick;
    if (_recordVideoManager) {
        tick = _recordVideoManager->currentTick();
    }
    if (!tick) {
        return;
    }
    for (const auto& layer : worker::composedElementsAtTick(
             _compositionDocument.composition, static_cast<std::int64_t>(std::trunc(*tick)))) {
        const auto pdf = std::dynamic_pointer_cast<worker::PdfElementWorker>(layer.worker);
        if (!pdf || pdf->hasPageTicks()) {
            continue;
        }
        if (forward && pdf->hasNextPage()) {
            pdf->nextPage();
        } else if (!forward && pdf->hasPreviousPage()) {
            pdf->previousPage();
        }
    }
}

void ProjectViewController::stopScrubbing()
{
    if (_scrubberViewController->scrubberCollectionViewController()->isDecelerating()) {
        _scrubberViewController->scrubberCollectionViewController()->stopDeceleration();
    }
}

} // namespace project_view
