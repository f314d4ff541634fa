#include <ComposerView/GlobalRenderer.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <ComposerView/ComposerTransformTool.hpp>
#include <ComposerView/EditorStateActions.hpp>

#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <Common/GeometryRects.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerTimeEdits.hpp>

#include <QDebug>

namespace composer_view {

GlobalRenderer::GlobalRenderer(model::CompositionDocument compositionDocument, camera::Camera* camera)
    : compositionDocument_(std::move(compositionDocument))
    , camera_(camera)
{
}

camera::Camera& GlobalRenderer::cameraDevice() const
{
    return camera_ != nullptr ? *camera_ : camera::Camera::shared();
}

void GlobalRenderer::attach(
    const model::ComposedElement& composedElement, metal_globals::RenderableMTKView* renderableView)
{
    const auto& selected = compositionDocument_.selectedComposedElement;
    if (!selected || !segmentedModel(*selected) || selected->id != composedElement.id || renderableView == nullptr) {
        return;
    }
    // The tools centre the anchor of a layer whose anchor was centred; an anchor placed elsewhere stays, and with
    // it the layer's place on the canvas.
    const model::ComposedElement edited = layerFromElementTools(*selected, composedElement);
    auto document = worker::replacingSelectedComposedElement(compositionDocument_, edited);
    if (!document) {
        return;
    }
    compositionDocument_ = std::move(*document);
    startTick_ = composedElement.startTick;
    renderableView_ = renderableView;
    if (worker::containsCameraElement(compositionDocument_.composition)) {
        isMirrored_ = cameraDevice().activeCaptureDevicePosition() == model::CaptureDevicePosition::front;
        updateTransformAndRenderBlocks();
        if (!cameraDevice().isRunning()) {
            needsCameraStopRunning_ = true;
            try {
                cameraDevice().startRunning();
            } catch (const std::exception& error) {
                qWarning().noquote() << error.what();
            }
        }
        if (!cameraDevice().isRenderableViewAttached(renderableView)) {
            needsDetachFromCamera_ = true;
            cameraDevice().attachRenderableView(renderableView);
        }
    } else {
        isMirrored_ = false;
        updateTransformAndRenderBlocks();
    }
}

void GlobalRenderer::updateTransformAndRenderBlocks()
{
    if (!renderableView_) {
        return;
    }
    const QRectF bounds = renderableView_->rect();
    const QRectF frame = compositionDocument_.composition.canvasFrame;
    QTransform viewToRenderer;
    if (bounds.width() > 0 && bounds.height() > 0) {
        viewToRenderer = QTransform(2 / bounds.width(), 0, 0, -2 / bounds.height(), -1, 1);
    }
    const double k
        = compositionDocument_.viewScale * std::min(bounds.height() / frame.height(), bounds.width() / frame.width());
    const QPointF c = compositionDocument_.viewCenter;
    const QTransform canvasToView = QTransform::fromTranslate(-c.x() - frame.center().x(), -c.y() - frame.center().y())
        * QTransform::fromScale(isMirrored_ ? -k : k, k)
        * QTransform::fromTranslate(bounds.center().x(), bounds.center().y());
    canvasToViewToRendererTransform_ = canvasToView * viewToRenderer;
    backdrop_.install(*renderableView_, frame, canvasToViewToRendererTransform_);
}

void GlobalRenderer::render(std::int64_t atTick)
{
    if (!renderableView_) {
        return;
    }
    const double tick = static_cast<double>(atTick + startTick_);
    worker::CompositionWorker(compositionDocument_.composition).seek(tick, common::Constants::ticksPerSecond * 0.25);
    worker::FrameRequest request;
    request.parentTransform = canvasToViewToRendererTransform_;
    renderableView_->renderer = worker::makeCompositionRenderer(compositionDocument_.composition, request, tick);
    if (!cameraDevice().isRenderableViewAttached(renderableView_.data())) {
        renderableView_->draw();
    }
}

void GlobalRenderer::detach()
{
    if (needsCameraStopRunning_) {
        cameraDevice().stopRunning();
    }
    if (renderableView_) {
        renderableView_->renderer = nullptr;
        renderableView_->canvasRenderBlock = nullptr;
        renderableView_->shadeRenderBlock = nullptr;
        if (needsDetachFromCamera_) {
            cameraDevice().detachRenderableView(renderableView_.data());
        }
    }
    startTick_ = 0;
    renderableView_.clear();
    canvasToViewToRendererTransform_ = QTransform();
    isMirrored_ = false;
    needsCameraStopRunning_ = false;
    needsDetachFromCamera_ = false;
}

} // namespace composer_view
