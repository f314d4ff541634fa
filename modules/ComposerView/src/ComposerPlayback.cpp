// The editor plays its composition on its own canvas: the editing chrome moves out, sound starts on the host
// clock 0.1 s ahead, each display-link frame draws the tick since then, and afterwards every layer returns to the
// playhead.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposedElementDurationViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerError.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/OverlayView.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <AudioPlayer/AudioPlayer.hpp>
#include <AudioPlayer/AudioSampleReader.hpp>
#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/VideoLayerPlacement.hpp>
#include <ProjectView/PlaybackClock.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <platform/media/HostClock.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QDebug>
#include <QPointer>

#include <cmath>

namespace composer_view {

namespace {

using composer_view_model::UndoOperation;
using platform::async::Promise;

constexpr double audioLeadSeconds = 0.1;
constexpr double chromeSeconds = 0.25;
constexpr double seekTolerance = 10;

std::shared_ptr<ComposerViewController> lockEditor(const std::weak_ptr<platform::ui::ViewController>& weak)
{
    return std::static_pointer_cast<ComposerViewController>(weak.lock());
}

ComposerException nilSelf()
{
    return ComposerException(ComposerError::nilSelf);
}

void logDropped(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        qWarning().noquote() << "Playback:" << exception.what();
    } catch (...) {
        qWarning().noquote() << "Playback failed";
    }
}

} // namespace

PlaybackServices PlaybackServices::resolved(const record::VideoLocation& locateVideos) const
{
    PlaybackServices services = *this;
    if (!services.locateVideos) {
        services.locateVideos = locateVideos;
    }
    if (!services.makeAudioOutput) {
        services.makeAudioOutput = &platform::media::makeDefaultAudioOutput;
    }
    if (!services.makeDisplayLink) {
        services.makeDisplayLink = [] { return std::make_unique<metal_globals::TimerDisplayLink>(); };
    }
    return services;
}

void ComposerViewController::togglePlayback()
{
    if (playRunner_) {
        playRunner_->stop();
        return;
    }
    // A tap while the run is being prepared would start a second one.
    if (isPreparingPlayback_) {
        return;
    }
    isPreparingPlayback_ = true;
    const model::CompositionDocument document = viewModel_->document();
    viewModel_->isAutosaveDisabled = true;
    tutorialHelpButton_->hide();
    canvasViewManager_->isClippedToCanvasFrame = true;
    canvasViewManager_->setNeedsUpdateTransforms();
    const auto weak = weak_from_this();
    memoryManager_->startPlaying(document.playheadTick)
        .then([weak] {
            const auto self = lockEditor(weak);
            return self ? self->preparePlaybackMedia() : Promise<PlaybackMedia>::rejected(nilSelf());
        })
        .then([weak](const PlaybackMedia& media) {
            const auto self = lockEditor(weak);
            if (!self) {
                return Promise<PlaybackMedia>::rejected(nilSelf());
            }
            self->lowerToolViewController_->playButton()->setImage(platform::ui::namedImage(QStringLiteral("btn_pause")));
            return self->setEditingChromeHidden(true).then([media] { return media; });
        })
        .then([weak](const PlaybackMedia& media) {
            const auto self = lockEditor(weak);
            return self ? self->startPlayback(media) : Promise<void>::rejected(nilSelf());
        })
        .catchError([](std::exception_ptr error) { logDropped(error); })
        .then([weak] {
            if (const auto self = lockEditor(weak)) {
                self->finishPlayback();
            }
        });
}

void ComposerViewController::finishPlayback()
{
    // Every step runs, whatever failed before: the editor is never left without its chrome.
    lowerToolViewController_->playButton()->setImage(platform::ui::namedImage(QStringLiteral("btn_play")));
    if (isEditingChromeHidden_) {
        setEditingChromeHidden(false).catchError([](std::exception_ptr error) { logDropped(error); });
    }
    updateCameraAttachment(viewModel_->document());
    if (playRunner_) {
        playRunner_->invalidate();
        playRunner_.reset();
    }
    playTick_.reset();
    canvasViewManager_->isClippedToCanvasFrame = false;
    canvasViewManager_->setNeedsUpdateTransforms();
    tutorialHelpButton_->setVisible(isTutorial_);
    viewModel_->isAutosaveDisabled = false;
    isPreparingPlayback_ = false;
}

Promise<ComposerViewController::PlaybackMedia> ComposerViewController::preparePlaybackMedia()
{
    const model::CompositionDocument document = viewModel_->document();
    const model::Composition composition = document.composition;
    const std::int64_t startTick = document.playheadTick;
    const PlaybackServices services = playbackServices.resolved(recordingServices.locateVideos());
    // Layers shown small on the canvas are served frames reduced towards their size there: less to convert,
    // upload and sample.
    const QPointer<metal_globals::RenderableMTKView> view(canvasViewController_->metalView());
    const auto viewPixels = [view] { return view ? view->drawableSize() : QSize(); };
    return services.locateVideos(composition)
        .then([composition, startTick, viewPixels](const sequential_video_reader::VideoAssetLocator& locate) {
            return sequential_video_reader::installReaders(composition, startTick, locate,
                [viewPixels](const model::ComposedElement& layer,
                    std::shared_ptr<sequential_video_reader::PixelBufferProvider> reader) {
                    if (const auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(layer.worker)) {
                        video->attachPixelBufferProvider(std::move(reader), 0);
                        video->askFramesAtShownSize(viewPixels);
                    }
                })
                .then([composition, startTick, locate] {
                    return composition_audio_reader::CompositionAudioReader::make(composition, startTick, true, locate);
                });
        })
        .then([services](const std::shared_ptr<composition_audio_reader::CompositionAudioReader>& reader) {
            if (!reader) {
                return PlaybackMedia {};
            }
            // The mix reader shares the audio reader's life.
            const std::shared_ptr<platform::media::MixedAudioReader> mix(reader, &reader->audioReader());
            auto player = std::make_shared<audio_player::AudioPlayer>(
                audio_player::makeMixReader(mix), false, services.makeAudioOutput());
            return PlaybackMedia { reader, std::move(player) };
        });
}

Promise<void> ComposerViewController::startPlayback(const PlaybackMedia& media)
{
    camera::Camera& camera = camera::Camera::shared();
    auto* metalView = canvasViewController_->metalView();
    if (camera.isRenderableViewAttached(metalView)) {
        camera.detachRenderableView(metalView);
    }
    const model::CompositionDocument document = viewModel_->document();
    const model::Composition composition = document.composition;
    const std::int64_t startTick = document.playheadTick;
    const QTransform transform = canvasViewManager_->canvasToViewToRendererTransform();
    const double audioStart = platform::media::hostTimeNow() + audioLeadSeconds;
    if (media.player) {
        try {
            media.player->play(audioStart);
        } catch (const std::exception& error) {
            qWarning().noquote() << "Playback is silent:" << error.what();
        }
    }
    // Tick 0 plays at the origin; the lead's frames show the ticks just before the playhead.
    auto playClock = std::make_shared<project_view::PlaybackClock>(
        audioStart - static_cast<double>(startTick) / common::Constants::ticksPerSecond, 0.0, composition.duration);
    playRunner_ = std::make_unique<display_link::DisplayLinkRunner>(
        60, playbackServices.resolved(recordingServices.locateVideos()).makeDisplayLink());
    const auto weak = weak_from_this();
    const std::shared_ptr<audio_player::AudioPlayer> player = media.player;
    return playRunner_
        ->start([weak, playClock, composition, transform](const display_link::DisplayLinkRunner& runner) {
            const auto self = lockEditor(weak);
            if (!self) {
                return false;
            }
            return playClock->advance(
                runner.timestamp(),
                [&self](double tick) {
                    self->playTick_ = tick;
                    self->lowerToolViewController_->timeLabelView()->setTick(static_cast<int>(std::trunc(tick)));
                },
                [&self, &composition, &transform](double tick) {
                    worker::FrameRequest request;
                    request.parentTransform = transform;
                    auto* view = self->canvasViewController_->metalView();
                    view->renderer = worker::makeCompositionRenderer(composition, request, tick);
                    view->draw();
                    self->memoryManager_->advance(static_cast<std::int64_t>(std::trunc(tick)));
                });
        })
        .then([weak, player, startTick] {
            if (player) {
                player->stop();
            }
            // Every step runs, whatever failed before it: the movies go back to their players, the resources
            // around the start tick load again and every layer returns to the playhead.
            return cleanUpStep(weak,
                [](ComposerViewController& self) {
                    std::vector<Promise<void>> detaching;
                    for (const auto& placement : model::videoLayerPlacements(self.viewModel_->document().composition)) {
                        if (const auto video
                            = std::dynamic_pointer_cast<worker::VideoElementWorker>(placement.layer.worker)) {
                            detaching.push_back(video->detachPixelBufferProvider());
                        }
                    }
                    return Promise<void>::all(std::move(detaching));
                })
                .then([weak, startTick] {
                    return cleanUpStep(weak, [startTick](ComposerViewController& self) {
                        self.memoryManager_->stopPlaying();
                        return self.memoryManager_->prepare(static_cast<double>(startTick))
                            .then([](const std::vector<model::LoadResult>&) {});
                    });
                })
                .then([weak] {
                    return cleanUpStep(
                        weak, [](ComposerViewController& self) { return self.restoreLayersToPlayhead(); });
                });
        });
}

Promise<void> ComposerViewController::cleanUpStep(const std::weak_ptr<platform::ui::ViewController>& weak,
    const std::function<Promise<void>(ComposerViewController&)>& step)
{
    const auto self = lockEditor(weak);
    if (!self) {
        return Promise<void>::rejected(nilSelf());
    }
    Promise<void> done = Promise<void>::resolved();
    try {
        done = step(*self);
    } catch (...) {
        done = Promise<void>::rejected(std::current_exception());
    }
    return done.catchError([](std::exception_ptr error) { logDropped(error); });
}

Promise<void> ComposerViewController::restoreLayersToPlayhead()
{
    const model::CompositionDocument document = viewModel_->document();
    const std::int64_t playhead = document.playheadTick;
    for (const auto& layer : document.composition.composedElements) {
        const auto pdf = std::dynamic_pointer_cast<worker::PdfElementWorker>(layer.worker);
        if (pdf && !pdf->hasPageTicks()) {
            pdf->updatePageIndex(playhead - layer.startTick);
        }
    }
    return worker::CompositionWorker(document.composition).seekAsync(static_cast<double>(playhead), seekTolerance);
}

Promise<void> ComposerViewController::setEditingChromeHidden(
    bool hidden, std::function<void(double)> progressStep, std::function<void()> completion)
{
    isEditingChromeHidden_ = hidden;
    auto* overlay = canvasViewController_->overlayView();
    if (hidden) {
        // The duration panel edits, so it goes with the rest of the editing chrome.
        durationViewController_->hide().catchError([](std::exception_ptr error) { logDropped(error); });
        canvasViewController_->view()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        overlay->hide();
        lowerToolViewController_->toolButtonsView()->hide();
    } else {
        timelineViewController_->view()->show();
    }
    const double upper = metrics_.upperToolViewHeight;
    const double timeline = metrics_.timelineHeight;
    const model::CompositionDocument document = viewModel_->document();
    const QPointF center = document.viewCenter;
    const double scale = document.viewScale;
    const double inset = isAdvancedCanvas_ ? 20 : 0;
    auto pending = Promise<void>::pending();
    const Promise<void> promise = pending.first;
    const platform::async::Resolver<void> resolver = pending.second;
    const auto weak = weak_from_this();
    viewModel_->animate(
        chromeSeconds,
        [weak, hidden, upper, timeline, center, scale, inset, progressStep](double progress) {
            const auto self = lockEditor(weak);
            if (!self) {
                return;
            }
            const double m = hidden ? progress : 1 - progress;
            self->metrics_.upperToolViewTop = -upper * m;
            self->metrics_.timelineBottom = timeline * m;
            self->layOutViews();
            self->canvasViewManager_->overrideViewCenter = center * (1 - m);
            self->canvasViewManager_->overrideViewScale = scale + m * (1 - scale);
            self->canvasViewManager_->overrideViewInset = (1 - m) * inset;
            if (progressStep) {
                progressStep(progress);
            }
            self->viewModel_->undoSubject().onNext(UndoOperation::pulse);
        },
        [weak, hidden, resolver, completion] {
            const auto self = lockEditor(weak);
            if (!self) {
                resolver.reject(nilSelf());
                return;
            }
            if (hidden) {
                self->timelineViewController_->view()->hide();
            } else {
                self->canvasViewController_->view()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
                self->canvasViewController_->overlayView()->show();
                self->lowerToolViewController_->toolButtonsView()->show();
                self->canvasViewManager_->overrideViewCenter.reset();
                self->canvasViewManager_->overrideViewScale.reset();
                self->canvasViewManager_->overrideViewInset.reset();
            }
            if (completion) {
                completion();
            }
            self->viewModel_->undoSubject().onNext(UndoOperation::pulse);
            resolver.fulfill();
        });
    return promise;
}

} // namespace composer_view
