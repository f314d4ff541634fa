// The project screen's live camera: set up when the composition holds a camera layer, switched between front and
// back, focused where the user clicks on a camera layer, and the two indicators that follow its focus.
#include "ProjectView/ProjectViewController.hpp"

#include "ProjectView/ProjectScreenPlacement.hpp"
#include "ProjectView/ProjectViewError.hpp"

#include <Camera/Camera.hpp>
#include <Common/PermissionRequests.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerGeometry.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <cstdio>

namespace project_view {

namespace {

using platform::async::Promise;

constexpr double pointOfInterestFadedOpacity = 0.4;

} // namespace

camera::Camera& ProjectViewController::camera() const { return *services_.camera; }

void ProjectViewController::updateCameraUsage()
{
    _isCameraUsed = worker::containsCameraElement(_compositionDocument.composition);
    if (!_isCameraUsed) {
        setNeedsUpdateTransforms();
        return;
    }
    const QPointer<ProjectViewController> weakSelf(this);
    // A set-up that fails leaves the canvas unattached; the access request has told the user why.
    setUpCamera()
        .then([weakSelf] {
            if (weakSelf) {
                weakSelf->attachCameraAndRefresh();
            }
        })
        .catchError([](std::exception_ptr) {});
}

Promise<void> ProjectViewController::setUpCamera()
{
    if (!_isCameraUsed) {
        return Promise<void>::resolved();
    }
    camera::Camera& shared = camera();
    const auto device = shared.captureDevice(_compositionDocument.cameraDevice, _compositionDocument.cameraPosition);
    if (!device) {
        return Promise<void>::resolved();
    }
    const project_settings::CompositionDocumentSettings settings(_compositionDocument);
    const auto resolution = project_settings::resolvedVideoCameraResolution(settings, device.get());
    if (!resolution) {
        return Promise<void>::resolved();
    }
    const model::VideoPreset preset = project_settings::videoPreset(*resolution);
    _isMirrored = _compositionDocument.cameraPosition == model::CameraPosition::front;
    setNeedsUpdateTransforms();
    const model::CaptureType captureType = _compositionDocument.captureType;
    const bool segmentation = worker::containsPersonSegmentedCamera(_compositionDocument.composition);
    const QPointer<ProjectViewController> weakSelf(this);
    return common::requestCameraAndMicrophoneAccess().then(
        [weakSelf, device, preset, segmentation, captureType]() -> Promise<void> {
            if (!weakSelf) {
                return Promise<void>::rejected(ProjectViewException(ProjectViewError::nilSelf));
            }
            camera::Camera& shared = weakSelf->camera();
            const bool deviceChanged = !shared.activeCaptureDevice() || shared.activeCaptureDevice() != device;
            if (shared.preferredVideoPreset == preset) {
                shared.setPersonSegmentationEnabled(segmentation);
                if (!deviceChanged) {
                    // Same camera, same preset: a restart is enough.
                    shared.captureType = captureType;
                    try {
                        shared.startRunning();
                    } catch (...) {
                        return Promise<void>::rejected(std::current_exception());
                    }
                    return shared.awaitCaptureSize();
                }
            } else {
                shared.preferredVideoPreset = preset;
                shared.setPersonSegmentationEnabled(segmentation);
            }
            shared.captureType = captureType;
            return shared.configureSession(device);
        });
}

void ProjectViewController::attachCameraAndRefresh()
{
    if (!camera().isRenderableViewAttached(_metalView)) {
        camera().attachRenderableView(_metalView);
    }
    setNeedsUpdateTransforms();
}

void ProjectViewController::followCameraAfterResize()
{
    // Without a camera the renderer's transform does not depend on the view's size.
    if (!_isCameraUsed) {
        return;
    }
    const QPointer<ProjectViewController> weakSelf(this);
    cameraSizeFollower_.follow(camera(), [weakSelf] {
        if (weakSelf) {
            weakSelf->renderFrame(0, true);
        }
    });
}

void ProjectViewController::switchCameraPosition()
{
    const model::CameraPosition position = _compositionDocument.cameraPosition == model::CameraPosition::front
        ? model::CameraPosition::back
        : model::CameraPosition::front;
    const auto device = camera().captureDevice(_compositionDocument.cameraDevice, position);
    // The camera list falls back to the other side; a camera of the same side is no switch.
    const auto wantedSide = position == model::CameraPosition::front ? model::CaptureDevicePosition::front
                                                                     : model::CaptureDevicePosition::back;
    if (!device || device->position() != wantedSide) {
        return;
    }
    const model::CameraDevice kind = device->deviceType();
    if (kind == _compositionDocument.cameraDevice && position == _compositionDocument.cameraPosition) {
        return;
    }
    model::CompositionDocument changed = _compositionDocument;
    changed.cameraDevice = kind;
    changed.cameraPosition = position;
    const auto resolution = project_settings::resolvedVideoCameraResolution(
        project_settings::CompositionDocumentSettings(changed), device.get());
    if (!resolution) {
        return;
    }
    changed.videoCameraResolution = resolution;
    const QRectF canvas = project_settings::canvasRect(project_settings::CompositionDocumentSettings(changed), device.get());
    _compositionDocument = worker::settingCanvasFrame(changed, canvas);
    save();
    camera().detachRenderableView(_metalView);
    layOut();
    const QPointer<ProjectViewController> weakSelf(this);
    setUpCamera()
        .then([weakSelf] {
            if (weakSelf) {
                weakSelf->attachCameraAndRefresh();
            }
        })
        .catchError([](std::exception_ptr) {});
}

void ProjectViewController::focus(QPointF point, bool isTap)
{
    const std::int64_t playhead = _compositionDocument.playheadTick;
    const auto layers = worker::composedElementsAtTick(_compositionDocument.composition, playhead);
    const QPointF canvasPoint = transforms_.viewToCanvas.map(point);
    const model::ComposedElement* hit = nullptr;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (worker::containsPoint(*layer, canvasPoint, static_cast<double>(playhead - layer->startTick))) {
            hit = &*layer;
            break;
        }
    }
    if (hit == nullptr || !hit->element.isCameraElement()) {
        _cameraComposedElement.reset();
        updatePointOfInterestLayer();
        return;
    }
    _cameraComposedElement = *hit;
    camera::Camera& shared = camera();
    if (isTap) {
        shared.isAutoFocusAndExposureLocked.accept(false);
    }
    const QTransform layerTransform
        = hit->renderingModel->transform(static_cast<double>(playhead - hit->startTick));
    const QSizeF size = worker::elementBounds(hit->element).value_or(QRectF()).size();
    shared.setPointOfInterest(isTap, cameraPointOfInterest(canvasPoint, layerTransform, size));
    if (!isTap) {
        shared.isAutoFocusAndExposureLocked.accept(true);
    }
}

void ProjectViewController::setFocusAndExposureInfoHidden(bool hidden)
{
    const bool changed = _isFocusAndExposureInfoHidden != hidden;
    _isFocusAndExposureInfoHidden = hidden;
    if (changed) {
        updatePointOfInterestLayer();
        updateFocusAndExposureLockedLayer();
    }
}

void ProjectViewController::updatePointOfInterestLayer()
{
    if (!_pointOfInterestView) {
        return;
    }
    if (!_cameraComposedElement || _isFocusAndExposureInfoHidden) {
        _pointOfInterestView->hide();
        return;
    }
    const model::ComposedElement& layer = *_cameraComposedElement;
    const double local = static_cast<double>(_compositionDocument.playheadTick - layer.startTick);
    const QSizeF size = worker::elementBounds(layer.element).value_or(QRectF()).size();
    const auto placement = placePointOfInterest(
        camera().pointOfInterest.value(), size, layer.renderingModel->transform(local), transforms_.canvasToView);
    switch (placement.kind) {
    case PointOfInterestPlacement::Kind::hidden:
        _pointOfInterestView->hide();
        return;
    case PointOfInterestPlacement::Kind::notANumber:
        std::fprintf(stderr, "%s\n", qPrintable(placement.consoleLine));
        return;
    case PointOfInterestPlacement::Kind::shown:
        break;
    }
    QRect frame(QPoint(), _pointOfInterestView->size());
    frame.moveCenter(placement.position.toPoint());
    _pointOfInterestView->setGeometry(frame);
    _pointOfInterestView->show();
    _pointOfInterestView->raise();
    // Shown at full strength, then faded to a hint.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(_pointOfInterestView->graphicsEffect());
    const QPointer<QGraphicsOpacityEffect> weakEffect(effect);
    platform::ui::Animator::animate(
        platform::ui::Timing { std::chrono::milliseconds(250), platform::ui::Easing::linear, {},
            std::chrono::milliseconds(0) },
        [weakEffect](double progress) {
            if (weakEffect) {
                weakEffect->setOpacity(1 - (1 - pointOfInterestFadedOpacity) * progress);
            }
        },
        {}, effect);
}

void ProjectViewController::updateFocusAndExposureLockedLayer()
{
    if (!_lockedLabelView) {
        return;
    }
    if (_isFocusAndExposureInfoHidden || !camera().isAutoFocusAndExposureLocked.value()) {
        _lockedLabelView->hide();
        return;
    }
    auto* label = static_cast<QLabel*>(_lockedLabelView.data());
    label->setPixmap(QPixmap::fromImage(
        platform::ui::namedImage(focusLockedImageName(camera().supportsContinuousAutoFocus()))
            .scaled(_lockedLabelView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QRect frame(QPoint(), _lockedLabelView->size());
    frame.moveCenter(focusLockedLabelCentre(_canvasContainerView->width()).toPoint());
    _lockedLabelView->setGeometry(frame);
    _lockedLabelView->show();
    _lockedLabelView->raise();
}

} // namespace project_view
