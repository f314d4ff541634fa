// The editor hosts the recording engine: the capture button starts a still, a movie or a GIF by the project's
// capture type, and the engine drives the editor's canvas, lower tool area and chrome through the client calls.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerError.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include "ViewAlpha.hpp"

#include <Camera/Camera.hpp>
#include <ImageSettingsView/RecordImageSettingsPanel.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Record/CaptureImageManager.hpp>
#include <Record/GifRecording.hpp>
#include <Record/PreviewViewController.hpp>
#include <Record/RecordVideoManager.hpp>

#include <QDebug>

namespace composer_view {

namespace {

using platform::async::Promise;

std::shared_ptr<ComposerViewController> lockEditor(const std::weak_ptr<platform::ui::ViewController>& weak)
{
    return std::static_pointer_cast<ComposerViewController>(weak.lock());
}

void logFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        qWarning().noquote() << "Recording:" << exception.what();
    } catch (...) {
        qWarning().noquote() << "Recording failed";
    }
}

} // namespace

void ComposerViewController::capture()
{
    // A capture while one runs would take the engine from it.
    if (isRecording_) {
        qWarning().noquote() << "A capture is already running";
        return;
    }
    const model::CompositionDocument document = viewModel_->document();
    const std::weak_ptr<record::RecordAndCaptureClient> client
        = std::static_pointer_cast<ComposerViewController>(shared_from_this());
    const auto weak = weak_from_this();
    const auto finished = [weak] {
        if (const auto self = lockEditor(weak)) {
            self->isRecording_ = false;
        }
    };
    switch (document.captureType) {
    case model::CaptureType::image: {
        isRecording_ = true;
        captureImageManager_ = record::CaptureImageManager::make(
            document, memoryManager_, recordingServices, image_settings_view::recordImageSettingsPanelFactory());
        captureImageManager_->client = client;
        captureImageManager_->captureImage().catchError([](std::exception_ptr error) { logFailure(error); }).then(finished);
        return;
    }
    case model::CaptureType::video: {
        isRecording_ = true;
        recordVideoManager_ = record::RecordVideoManager::make(document, memoryManager_, recordingServices);
        recordVideoManager_->client = client;
        recordVideoManager_->recordVideo().catchError([](std::exception_ptr error) { logFailure(error); }).then(finished);
        return;
    }
    case model::CaptureType::gif: {
        const auto size = project_settings::outputSize(project_settings::CompositionDocumentSettings(document));
        if (!size) {
            return;
        }
        isRecording_ = true;
        // The case names the delay between frames in hundredths of a second.
        record::recordGif(client, document, memoryManager_, size->width, size->height,
            static_cast<int>(model::rawValue(document.gifFrameRate)), recordingServices)
            .catchError([](std::exception_ptr error) { logFailure(error); })
            .then(finished);
        return;
    }
    }
}

QTransform ComposerViewController::canvasToViewToRendererTransform() const
{
    return canvasViewManager_->canvasToViewToRendererTransform();
}

void ComposerViewController::prepareForRecording()
{
    canvasViewManager_->isClippedToCanvasFrame = true;
    canvasViewManager_->setNeedsUpdateTransforms();
    const bool wasHidden = canvasViewManager_->isFocusAndExposureInfoHidden;
    canvasViewManager_->isFocusAndExposureInfoHidden = true;
    if (!wasHidden) {
        canvasViewManager_->updatePointOfInterestLayer();
        canvasViewManager_->updateLockedLabelLayer();
    }
    tutorialHelpButton_->hide();
    viewModel_->isAutosaveDisabled = true;
}

Promise<void> ComposerViewController::showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar)
{
    recordToolbarViewController_ = toolbar;
    embedChild(toolbar, lowerToolContainerView_);
    QWidget* toolbarView = toolbar->view();
    toolbarView->setGeometry(lowerToolContainerView_->rect());
    toolbarView->raise();
    setAlpha(toolbarView, 0);
    const QPointer<QWidget> faded = toolbarView;
    return setEditingChromeHidden(true, [faded](double progress) {
        if (faded) {
            setAlpha(faded, progress);
        }
    });
}

Promise<void> ComposerViewController::showPreview(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
    std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio)
{
    restoreEditingChrome();
    auto preview = std::make_shared<record::PreviewViewController>(
        std::move(toolbarViewController), std::move(canvasViewController), widthToHeightRatio);
    preview->setModalPresentationStyle(platform::ui::PresentationStyle::fullScreen);
    auto pending = Promise<void>::pending();
    const platform::async::Resolver<void> resolver = pending.second;
    present(preview, true, [resolver] { resolver.fulfill(); });
    return pending.first;
}

Promise<void> ComposerViewController::hidePreview()
{
    if (presentedViewController() == nullptr) {
        return Promise<void>::resolved();
    }
    auto pending = Promise<void>::pending();
    const platform::async::Resolver<void> resolver = pending.second;
    const auto weak = weak_from_this();
    dismiss(true, [weak, resolver] {
        if (!lockEditor(weak)) {
            resolver.reject(ComposerException(ComposerError::nilSelf));
            return;
        }
        resolver.fulfill();
    });
    return pending.first;
}

void ComposerViewController::attachCamera()
{
    updateCameraAttachment(viewModel_->document());
}

void ComposerViewController::detachCamera()
{
    auto* metalView = canvasViewController_->metalView();
    if (camera::Camera::shared().isRenderableViewAttached(metalView)) {
        camera::Camera::shared().detachRenderableView(metalView);
    }
}

void ComposerViewController::setImageSettings(std::optional<model::ImageFormat> format, double quality)
{
    imageSettingsSubject_.onNext(format ? ImageSettingsChoice(std::pair(*format, quality)) : std::nullopt);
}

void ComposerViewController::recordingDidFinish()
{
    recordVideoManager_.reset();
    captureImageManager_.reset();
    restoreEditingChrome();
}

void ComposerViewController::restoreEditingChrome()
{
    // A still without a countdown never moved the chrome out; what the recording set is undone all the same.
    if (!timelineViewController_->view()->isHidden()) {
        restoreRecordingSettings();
        return;
    }
    const QPointer<QWidget> toolbarView = recordToolbarViewController_ ? recordToolbarViewController_->view() : nullptr;
    const auto weak = weak_from_this();
    setEditingChromeHidden(
        false,
        [toolbarView](double progress) {
            if (toolbarView) {
                setAlpha(toolbarView, 1 - progress);
            }
        },
        [weak] {
            if (const auto self = lockEditor(weak)) {
                self->restoreRecordingSettings();
            }
        })
        .catchError([](std::exception_ptr error) { logFailure(error); });
}

void ComposerViewController::restoreRecordingSettings()
{
    canvasViewManager_->isClippedToCanvasFrame = false;
    canvasViewManager_->setNeedsUpdateTransforms();
    const bool wasHidden = canvasViewManager_->isFocusAndExposureInfoHidden;
    canvasViewManager_->isFocusAndExposureInfoHidden = false;
    if (wasHidden) {
        canvasViewManager_->updatePointOfInterestLayer();
        canvasViewManager_->updateLockedLabelLayer();
    }
    tutorialHelpButton_->setVisible(isTutorial_);
    viewModel_->isAutosaveDisabled = false;
    if (recordToolbarViewController_) {
        recordToolbarViewController_->unembedFromParent();
        recordToolbarViewController_.reset();
    }
}

QTransform ComposerViewController::textureTransform(double width, double height) const
{
    QWidget* canvasView = canvasViewController_->view();
    const QRectF frame(sizingView_->mapTo(canvasView->window(), QPoint(0, 0)) - canvasView->mapTo(canvasView->window(), QPoint(0, 0)),
        QSizeF(sizingView_->size()));
    return composer_view::textureTransform(width, height, frame, QSizeF(canvasView->size()), canvasViewManager_->isMirrored);
}

void ComposerViewController::setRenderer(std::shared_ptr<metal_globals::MetalRenderer> renderer)
{
    auto* metalView = canvasViewController_->metalView();
    metalView->renderer = std::move(renderer);
    metalView->draw();
}

void ComposerViewController::showTexture(std::shared_ptr<platform::gpu::Texture> texture, QTransform transform)
{
    auto* metalView = canvasViewController_->metalView();
    metalView->renderer = std::make_shared<metal_globals::MetalRenderer>(
        [texture, transform](platform::gpu::RenderCommandEncoder& encoder) {
            CanvasViewController::encodeTexture(encoder, transform, texture);
        });
    metalView->draw();
}

QTransform textureTransform(double width, double height, const QRectF& frame, const QSizeF& viewSize, bool mirrored)
{
    const double scale = std::min(frame.height() / height, frame.width() / width);
    return QTransform::fromTranslate(1, -1) * QTransform::fromScale(width / 2, -height / 2)
        * QTransform::fromTranslate(-width / 2, -height / 2) * QTransform::fromScale(mirrored ? -scale : scale, scale)
        * QTransform::fromTranslate(frame.center().x(), frame.center().y())
        * QTransform::fromTranslate(-viewSize.width() / 2, -viewSize.height() / 2)
        * QTransform::fromScale(2 / viewSize.width(), -2 / viewSize.height());
}

} // namespace composer_view
