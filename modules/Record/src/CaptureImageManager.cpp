#include "Record/CaptureImageManager.hpp"

#include "CompositionFrames.hpp"
#include "EndWithHost.hpp"
#include "HostCountdown.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/RecordErrors.hpp>
#include <Record/RecordingErrors.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Camera/Camera.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/FrameRenderer.hpp>

namespace record {

using platform::async::Promise;

std::shared_ptr<CaptureImageManager> CaptureImageManager::make(model::CompositionDocument document,
    std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
    ImageSettingsPanelFactory makeSettingsPanel)
{
    return std::shared_ptr<CaptureImageManager>(new CaptureImageManager(
        std::move(document), std::move(memoryManager), std::move(services), std::move(makeSettingsPanel)));
}

CaptureImageManager::CaptureImageManager(model::CompositionDocument document,
    std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
    ImageSettingsPanelFactory makeSettingsPanel)
    : document_(std::move(document))
    , memory_(std::move(memoryManager))
    , services_(std::move(services))
    , makeSettingsPanel_(std::move(makeSettingsPanel))
{
}

std::shared_ptr<RecordAndCaptureClient> CaptureImageManager::host() const
{
    auto host = client.lock();
    if (!host) {
        throw RecordVideoException(RecordVideoError::nilClient);
    }
    return host;
}

QSize CaptureImageManager::outputSize(bool withCamera) const
{
    const project_settings::CompositionDocumentSettings settings(document_);
    const auto video = project_settings::videoOutputSize(settings);
    const auto still = project_settings::outputPixelSize(settings, video.height, withCamera);
    return { static_cast<int>(still.width), static_cast<int>(still.height) };
}

QImage CaptureImageManager::renderStill(
    const model::Composition& composition, double tick, QSize size, const QImage& cameraPicture)
{
    worker::FrameRequest request;
    request.parentTransform = canvasToTarget(composition.canvasFrame);
    if (!cameraPicture.isNull()) {
        request.pictureTexture = platform::gpu::Texture::fromImage(
            metal_globals::MetalGlobals::shared().device(), cameraPicture.convertToFormat(QImage::Format_ARGB32));
    }
    return metal_globals::OffscreenRenderer::renderImage(
        size.width(), size.height(), worker::makeCompositionRenderer(composition, request, tick));
}

Promise<void> CaptureImageManager::captureImage()
{
    auto self = shared_from_this();
    auto kept = std::make_shared<std::exception_ptr>();
    return Promise<void>::resolved()
        .then([self] {
            const auto host = self->host();
            endWithHost(*host, self, &CaptureImageManager::hostGoingAway, self->disposeBag_);
            host->prepareForRecording();
            return self->capture();
        })
        .then([self](const QImage& still) { return self->preview(still); })
        .then([self](const ImageSettings& chosen) { self->host()->setImageSettings(chosen.format, chosen.quality); })
        .recover([kept](std::exception_ptr error) { *kept = std::move(error); })
        .then([self] {
            const auto host = self->client.lock();
            return host ? host->hidePreview() : Promise<void>::resolved();
        })
        .recover([](std::exception_ptr) {})
        .then([self, kept] {
            if (const auto host = self->client.lock()) {
                host->recordingDidFinish();
            }
            if (*kept && !isCancellation(*kept) && self->services_.presentAlert) {
                self->services_.presentAlert(failureAlert(*kept));
            }
            self->disposeBag_.dispose();
            self->choiceResolver_.reset();
        });
}

void CaptureImageManager::hostGoingAway()
{
    if (choiceResolver_) {
        const auto resolver = std::move(*choiceResolver_);
        choiceResolver_.reset();
        resolver.reject(RecordException(RecordError::canceled));
    }
}

QImage CaptureImageManager::stillAtPlayhead(QSize size, const QImage& cameraPicture) const
{
    return renderStill(document_.composition, static_cast<double>(document_.playheadTick), size, cameraPicture);
}

Promise<QImage> CaptureImageManager::capture()
{
    auto self = shared_from_this();
    // A layer drawn before its picture is loaded, or its movie has reached the playhead, would be left out.
    return settleAtPlayhead(*memory_, document_).then([self] {
        if (!worker::containsCameraElement(self->document_.composition)) {
            return Promise<QImage>::resolved(self->stillAtPlayhead(self->outputSize(false)));
        }
        if (self->services_.cameraDevice().activeCaptureDevicePosition() != model::CaptureDevicePosition::front) {
            return self->takePhoto();
        }
        auto toolbar = std::make_shared<CountdownToolbarViewController>(*self->services_.scheduler);
        self->countdownToolbar_ = toolbar;
        return countDownOnHost(*self->host(), toolbar, QStringLiteral("Capturing in:"), 3, false).then([self] {
            return self->takePhoto();
        });
    });
}

Promise<QImage> CaptureImageManager::takePhoto()
{
    auto self = shared_from_this();
    return services_.cameraDevice().capturePhoto().then(
        [self](const QImage& photo) { return self->stillAtPlayhead(self->outputSize(true), photo); });
}

Promise<ImageSettings> CaptureImageManager::preview(const QImage& still)
{
    const auto& settings = app_settings::AppSettings::shared();
    const auto format = document_.imageFormat.value_or(settings.imageFormat());
    const auto quality = document_.imageQuality.value_or(settings.imageQuality());
    previewImageManager_ = PreviewImageManager::make(still, format, quality, makeSettingsPanel_);
    previewImageManager_->setProjectTitle(document_.title);
    auto manager = previewImageManager_;
    auto self = shared_from_this();
    return host()
        ->showPreview(manager->toolbarViewController(), manager->canvasViewController(),
            static_cast<double>(still.width()) / std::max(1, still.height()))
        .then([self, manager] {
            // The host went while the preview came up: it shows on no screen, and nothing would end its wait.
            if (self->client.expired()) {
                throw RecordException(RecordError::canceled);
            }
            manager->showReadyMessage();
            auto [chosen, resolver] = Promise<ImageSettings>::pending();
            self->choiceResolver_ = resolver;
            manager->doneObservable()
                .take(1)
                .subscribe([resolver = resolver](const ImageSettings& settings) { resolver.fulfill(settings); })
                .disposed(self->disposeBag_);
            return chosen;
        });
}

} // namespace record
