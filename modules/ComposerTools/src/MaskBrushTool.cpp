#include <ComposerTools/MaskBrushTool.hpp>

#include <ComposerTools/MaskBrushStroke.hpp>
#include <ComposerTools/MaskToolInsetView.hpp>

#include "ToolPanelSupport.hpp"

#include <Camera/Camera.hpp>
#include <Common/GeometryTransform.hpp>
#include <Common/StrokeGestureRecognizer.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>

#include <stdexcept>

namespace composer_tools {

namespace {

using platform::ui::GestureState;

MaskModel withLiveStroke(MaskModel model, const MaskBuffers& buffers, model::MaskToolType toolType,
    const QUuid& layerId)
{
    combineBrushStroke(toolType, buffers);
    model.state.maskLoadable = liveMaskLoadable(buffers.curr, layerId);
    return model;
}

} // namespace

MaskBrushTool::MaskBrushTool(model::MaskToolType toolType, const QUuid& composedElementId, bool isCameraElement)
    : toolView_(new MaskBrushToolView(toolType))
    , composedElementId_(composedElementId)
    , isCameraElement_(isCameraElement)
    , toolType_(toolType)
{
}

MaskBrushTool::~MaskBrushTool()
{
    takeDownInset();
    delete toolView_.data();
}

std::pair<QImage, QImage> MaskBrushTool::buttonImage() const
{
    switch (toolType_) {
    case model::MaskToolType::paint:
        return maskButtonImages(QStringLiteral("btn_tool_brush"));
    case model::MaskToolType::erase:
        return maskButtonImages(QStringLiteral("btn_tool_erase"));
    default:
        throw std::logic_error("ILLEGAL MASK BRUSH TYPE");
    }
}

std::vector<platform::reactive::Observable<MaskMutation>> MaskBrushTool::stateObservables() const
{
    return toolView_ ? toolView_->stateObservables() : std::vector<platform::reactive::Observable<MaskMutation>> {};
}

void MaskBrushTool::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (toolView_) {
        toolView_->setStore(store_);
    }
}

std::optional<MaskMutation> MaskBrushTool::strokeMutator(common::StrokeGestureRecognizer& recognizer,
    const ViewToImageTransformProvider& transformProvider, InsetViewInstaller& insetViewInstaller)
{
    switch (recognizer.state()) {
    case GestureState::began:
        return strokeBegan(recognizer.startPoint(), recognizer.extraPoints(),
            transformProvider.viewToUntransformedImageTransform(), transformProvider.viewToCanvasTransform(),
            &insetViewInstaller);
    case GestureState::changed:
        return strokeMoved(recognizer.primaryTouchLocation(recognizer.view()),
            transformProvider.viewToUntransformedImageTransform(), transformProvider.viewToCanvasTransform());
    case GestureState::ended:
    case GestureState::cancelled:
        takeDownInset();
        return maskCommitMutation(composedElementId_);
    default:
        return MaskMutation([](const MaskModel&) { return std::optional<MaskStoreState>(); });
    }
}

MaskMutation MaskBrushTool::strokeBegan(QPointF start, std::vector<QPointF> extraPoints, QTransform viewToImage,
    QTransform viewToCanvas, InsetViewInstaller* installer)
{
    return [weakSelf = weak_from_this(), start, extraPoints = std::move(extraPoints), viewToImage, viewToCanvas,
               installer](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto self = weakSelf.lock();
        const auto buffers = maskBuffers(model.state.toolState);
        if (!self || !buffers) {
            return std::nullopt;
        }
        const model::MaskDocument& document = model.state.document;
        const float size = maskSize(document, self->toolType_);
        if (maskInset(document, self->toolType_) && installer != nullptr) {
            self->takeDownInset();
            auto* inset = new MaskToolInsetView(self->isCameraElement_);
            inset->viewCenter = viewToCanvas.map(start);
            inset->setBrushSize(size);
            installer->installInsetView(*inset);
            inset->setCenterLocation(QPointF(start.x(), start.y() - insetLift));
            self->insetView_ = inset;
        }
        const QTransform toPixels = maskViewToPixels(viewToImage, buffers->curr);
        const MaskBrushMetrics metrics = MaskBrushMetrics::make(
            size, common::scale(toPixels.inverted()).x(), maskOpacity(document, self->toolType_));
        buffers->prev.copy(buffers->curr);
        auto stroke = MaskToolBrushScratchState::make(
            model.state.toolState.workMaskBufferState.maskBuffer, metrics, toPixels.map(start));
        if (!stroke) {
            return std::nullopt;
        }
        MaskModel next = model;
        if (!extraPoints.empty()) {
            for (const QPointF& point : extraPoints) {
                stroke->stamping(toPixels.map(point));
            }
            next = withLiveStroke(std::move(next), *buffers, self->toolType_, self->composedElementId_);
        }
        resetEditing(next.state.toolState);
        next.scratch = std::move(*stroke);
        return MaskStoreState { std::move(next), MaskAction::mask() };
    };
}

MaskMutation MaskBrushTool::strokeMoved(QPointF location, QTransform viewToImage, QTransform viewToCanvas)
{
    return [weakSelf = weak_from_this(), location, viewToImage, viewToCanvas](
               const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto self = weakSelf.lock();
        const auto* stroke = std::any_cast<MaskToolBrushScratchState>(&model.scratch);
        const auto buffers = maskBuffers(model.state.toolState);
        if (!self || stroke == nullptr || !buffers) {
            return std::nullopt;
        }
        if (self->insetView_) {
            self->insetView_->viewCenter = viewToCanvas.map(location);
            self->insetView_->setCenterLocation(QPointF(location.x(), location.y() - insetLift));
        }
        MaskToolBrushScratchState moved = *stroke;
        moved.stamping(maskViewToPixels(viewToImage, buffers->curr).map(location));
        MaskModel next = withLiveStroke(model, *buffers, self->toolType_, self->composedElementId_);
        next.scratch = std::move(moved);
        return MaskStoreState { std::move(next), MaskAction::mask() };
    };
}

MaskToolInsetView* MaskBrushTool::insetView() const
{
    return insetView_;
}

void MaskBrushTool::takeDownInset()
{
    if (!insetView_) {
        return;
    }
    auto& camera = camera::Camera::shared();
    if (insetView_->metalView() != nullptr && camera.isRenderableViewAttached(insetView_->metalView())) {
        camera.detachRenderableView(insetView_->metalView());
    }
    insetView_->setParent(nullptr);
    delete insetView_.data();
}

} // namespace composer_tools
