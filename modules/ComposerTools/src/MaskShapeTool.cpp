#include <ComposerTools/MaskShapeTool.hpp>

#include <ComposerTools/MaskEdits.hpp>

#include "ToolPanelSupport.hpp"

#include <Common/ControlBuilders.hpp>
#include <Common/SliderBinding.hpp>
#include <Common/StrokeGestureRecognizer.hpp>

#include <QPainter>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace composer_tools {

namespace {

using model::MaskToolType;
using platform::ui::GestureState;

[[noreturn]] void illegalToolType(MaskToolType toolType)
{
    throw std::logic_error("ILLEGAL MASK TOOL TYPE: " + std::to_string(static_cast<int>(toolType)));
}

QString opacityText(float opacity)
{
    return QString::asprintf("%1.0f%%", static_cast<double>(opacity) * 100);
}

std::optional<MaskStoreState> noChange(const MaskModel&)
{
    return std::nullopt;
}

} // namespace

void drawMaskShape(MaskToolType toolType, const QRectF& imageRect, float opacity, const MaskBuffers& buffers)
{
    if (toolType != MaskToolType::rectangle && toolType != MaskToolType::ellipse) {
        illegalToolType(toolType);
    }
    buffers.work.clear();
    buffers.work.draw([&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(opacity, opacity, opacity));
        if (toolType == MaskToolType::rectangle) {
            painter.drawRect(imageRect);
        } else {
            painter.drawEllipse(imageRect);
        }
    });
    buffers.curr.combine(buffers.prev, buffers.work);
}

MaskMutation shapeBeganMutation(QPointF start, const QTransform& viewToImage)
{
    return [start, viewToImage](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto buffers = maskBuffers(model.state.toolState);
        if (!buffers) {
            return std::nullopt;
        }
        MaskToolShapeScratchState scratch { std::nullopt, QPointF(), start, std::nullopt };
        if (const auto& imageRect = model.state.toolState.imageRect) {
            const QRectF viewRect = maskViewToPixels(viewToImage, buffers->curr).inverted().mapRect(*imageRect);
            scratch.startViewRect = viewRect;
            if (const auto grab = grabbedShapeHandle(viewRect, start)) {
                scratch.trackingHandle = grab->handle;
                scratch.trackingHandleOffset = grab->offset;
            }
        }
        // Without a handle the last shape stays in the mask as it is and the drag draws a new one over it.
        if (!scratch.trackingHandle) {
            buffers->prev.copy(buffers->curr);
        }
        MaskModel next = model;
        resetEditing(next.state.toolState);
        next.scratch = scratch;
        return MaskStoreState { std::move(next), MaskAction::mask() };
    };
}

MaskMutation shapeMovedMutation(QPointF location, const QTransform& viewToImage, MaskToolType toolType, const QUuid& layerId)
{
    return [location, viewToImage, toolType, layerId](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto* scratch = std::any_cast<MaskToolShapeScratchState>(&model.scratch);
        const auto buffers = maskBuffers(model.state.toolState);
        if (scratch == nullptr || !buffers) {
            return std::nullopt;
        }
        const QRectF viewRect = scratch->trackingHandle && scratch->startViewRect
            ? reshapedRect(*scratch->startViewRect, *scratch->trackingHandle, location + scratch->trackingHandleOffset)
            : QRectF(scratch->startViewPoint, location);
        const QRectF imageRect = maskViewToPixels(viewToImage, buffers->curr).mapRect(viewRect.normalized());
        if (model.state.toolState.imageRect == imageRect) {
            return std::nullopt;
        }
        MaskModel next = model;
        next.state.toolState.imageRect = imageRect;
        drawMaskShape(toolType, imageRect, maskOpacity(model.state.document, toolType), *buffers);
        next.state.maskLoadable = liveMaskLoadable(buffers->curr, layerId);
        return MaskStoreState { std::move(next), MaskAction::mask() };
    };
}

MaskMutation shapeOpacityBeganMutation(MaskToolType toolType)
{
    const MaskParameter parameter = opacityParameter(toolType);
    return [parameter](const MaskModel& model) -> std::optional<MaskStoreState> {
        const MaskAction action = model.state.toolState.imageRect ? MaskAction::maskAndParameter(parameter)
                                                                  : MaskAction::parameter(parameter);
        MaskModel next = model;
        next.scratch = MaskToolShapeOpacityScratchState { action };
        return MaskStoreState { std::move(next), action };
    };
}

MaskMutation shapeOpacityChangedMutation(float opacity, MaskToolType toolType, const QUuid& layerId)
{
    return [opacity, toolType, layerId](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto* scratch = std::any_cast<MaskToolShapeOpacityScratchState>(&model.scratch);
        if (scratch == nullptr) {
            return std::nullopt;
        }
        MaskModel next = model;
        next.state.document = settingMaskOpacity(model.state.document, opacity, toolType);
        const auto buffers = maskBuffers(model.state.toolState);
        if (const auto& imageRect = model.state.toolState.imageRect; imageRect && buffers) {
            drawMaskShape(toolType, *imageRect, opacity, *buffers);
            next.state.maskLoadable = liveMaskLoadable(buffers->curr, layerId);
        }
        return MaskStoreState { std::move(next), scratch->action };
    };
}

MaskMutation shapeOpacityEndedMutation(const QUuid& layerId)
{
    return [layerId](const MaskModel& model) -> std::optional<MaskStoreState> {
        const auto* scratch = std::any_cast<MaskToolShapeOpacityScratchState>(&model.scratch);
        if (scratch == nullptr) {
            return std::nullopt;
        }
        const MaskAction action = scratch->action;
        if (model.state.toolState.imageRect) {
            return MaskStoreState { savingMaskModel(model, layerId), action };
        }
        MaskModel next = model;
        next.scratch.reset();
        return MaskStoreState { std::move(next), action };
    };
}

MaskShapeToolView::MaskShapeToolView(MaskToolType toolType, QWidget* parent)
    : MaskToolView(parent)
    , toolType_(toolType)
{
    opacityParameter(toolType);
    opacityKeyLabel_ = makePanelLabel(this, QStringLiteral("Opacity:"));
    opacityValueLabel_ = makePanelLabel(this, QString());
    opacitySlider_ = common::makeSlider(new platform::ui::Slider(this), 0, 1, 1);
    installSliderKeySteps(opacitySlider_);
}

void MaskShapeToolView::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (!store_) {
        return;
    }
    const QPointer<MaskShapeToolView> weakSelf(this);
    store_->stateObservable()
        .subscribe([weakSelf](const MaskStoreState& state) {
            if (weakSelf) {
                weakSelf->refresh(state);
            }
        })
        .disposed(disposeBag_);
}

void MaskShapeToolView::refresh(const MaskStoreState& state)
{
    const float opacity = maskOpacity(state.model.state.document, toolType_);
    switch (state.action.kind()) {
    case MaskAction::Kind::parameter:
    case MaskAction::Kind::maskAndParameter:
        if (state.action.maskParameter() == opacityParameter(toolType_)) {
            opacityValueLabel_->setText(opacityText(opacity));
        }
        break;
    case MaskAction::Kind::initState:
    case MaskAction::Kind::undo:
        opacityValueLabel_->setText(opacityText(opacity));
        opacitySlider_->setCurrentValue(opacity);
        break;
    default:
        break;
    }
}

void MaskShapeToolView::resizeEvent(QResizeEvent* event)
{
    MaskToolView::resizeEvent(event);
    const int keyWidth = std::max(54, opacityKeyLabel_->fontMetrics().horizontalAdvance(opacityKeyLabel_->text()));
    opacityKeyLabel_->setGeometry(8, 1, keyWidth, panelLabelHeight);
    opacityValueLabel_->setGeometry(8 + keyWidth, 1, std::max(40, width() - 8 - keyWidth), panelLabelHeight);
    opacitySlider_->setGeometry(8, 1 + panelLabelHeight + 2, std::max(width() - 16, 0), opacitySlider_->height());
}

MaskShapeTool::MaskShapeTool(MaskToolType toolType, const QUuid& composedElementId)
    : toolView_(new MaskShapeToolView(toolType))
    , composedElementId_(composedElementId)
    , toolType_(toolType)
{
    stateObservables_.push_back(common::bindSlider<std::optional<MaskStoreState>, MaskModel>(toolView_->opacitySlider(),
        shapeOpacityBeganMutation(toolType),
        [toolType, composedElementId](
            float value) { return shapeOpacityChangedMutation(value, toolType, composedElementId); },
        shapeOpacityEndedMutation(composedElementId)));
}

MaskShapeTool::~MaskShapeTool()
{
    delete toolView_.data();
}

std::pair<QImage, QImage> MaskShapeTool::buttonImage() const
{
    switch (toolType_) {
    case MaskToolType::ellipse:
        return maskButtonImages(QStringLiteral("btn_tool_ellipse"));
    case MaskToolType::rectangle:
        return maskButtonImages(QStringLiteral("btn_tool_rectangle"));
    default:
        illegalToolType(toolType_);
    }
}

void MaskShapeTool::setStore(std::shared_ptr<MaskStore> store)
{
    store_ = std::move(store);
    if (toolView_) {
        toolView_->setStore(store_);
    }
}

void MaskShapeTool::draw(QWidget&, QPainter& context, const ViewToImageTransformProvider& transformProvider)
{
    if (!store_) {
        return;
    }
    const MaskToolState toolState = store_->model().state.toolState;
    const auto buffers = maskBuffers(toolState);
    if (!toolState.imageRect || !buffers) {
        return;
    }
    const QRectF viewRect
        = maskViewToPixels(transformProvider.viewToUntransformedImageTransform(), buffers->curr)
              .inverted()
              .mapRect(*toolState.imageRect);
    context.save();
    QPen pen(QColor(0, 122, 255));
    pen.setWidthF(2);
    context.setPen(pen);
    context.setBrush(Qt::NoBrush);
    context.setRenderHint(QPainter::Antialiasing, true);
    context.drawRect(viewRect);
    context.setRenderHint(QPainter::Antialiasing, false);
    context.setBrush(Qt::white);
    const QPointF half(shapeHandleSide / 2, shapeHandleSide / 2);
    for (const QPointF& point : shapeHandlePoints(viewRect)) {
        context.drawRect(QRectF(point - half, QSizeF(shapeHandleSide, shapeHandleSide)));
    }
    context.restore();
}

std::optional<MaskMutation> MaskShapeTool::strokeMutator(common::StrokeGestureRecognizer& recognizer,
    const ViewToImageTransformProvider& transformProvider, InsetViewInstaller&)
{
    const QTransform viewToImage = transformProvider.viewToUntransformedImageTransform();
    switch (recognizer.state()) {
    case GestureState::began:
        return shapeBeganMutation(recognizer.startPoint(), viewToImage);
    case GestureState::changed:
        return shapeMovedMutation(
            recognizer.primaryTouchLocation(recognizer.view()), viewToImage, toolType_, composedElementId_);
    case GestureState::ended:
    case GestureState::cancelled:
        return maskCommitMutation(composedElementId_);
    default:
        return MaskMutation(noChange);
    }
}

} // namespace composer_tools
