#include "Drawing/ShapeSelectionBox.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"

#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <Common/GeometryTransform.hpp>

namespace drawing::shape_tool {

namespace {

std::vector<model::DrawingElementWrapper> elementsButLast(const model::DrawingSequenceDocument& document)
{
    const auto& elements = elementsOf(*selectedDrawing(document));
    if (elements.size() <= 1) {
        return {};
    }
    return { elements.begin(), elements.end() - 1 };
}

TransformType initialType(int handle)
{
    if (handle < 4) {
        return TransformType::pending;
    }
    return handle < 8 ? TransformType::stretch : TransformType::translate;
}

} // namespace

std::optional<TransformType> transformTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > static_cast<int>(TransformType::transform)) {
        return std::nullopt;
    }
    return static_cast<TransformType>(raw);
}

SelectedBox::SelectedBox(const ShapeToolState& state, const common::CanvasTransformProvider& provider)
{
    const QTransform canvasToView = provider.canvasToViewTransform();
    const QTransform viewToCanvas = provider.viewToCanvasTransform();
    const QRectF unit = state.unitShape.boundingRect();
    const Quad unitCorners { unit.topLeft(), unit.topRight(), unit.bottomRight(), unit.bottomLeft() };
    innerCanvasCorners = mapped(unitCorners, state.unitToCanvasTransform);
    innerViewCorners = mapped(innerCanvasCorners, canvasToView);
    outerViewCorners = outerCorners(innerViewCorners);
    innerViewMidpoints = edgeMidpoints(innerViewCorners);
    outerViewMidpoints = edgeMidpoints(outerViewCorners);
    viewCenter = (outerViewCorners[0] + outerViewCorners[2]) / 2;
    outerCanvasCorners = mapped(outerViewCorners, viewToCanvas);
    canvasCenter = viewToCanvas.map(viewCenter);
    innerCanvasMidpoints = mapped(innerViewMidpoints, viewToCanvas);
    outerCanvasMidpoints = mapped(outerViewMidpoints, viewToCanvas);
    aspectRatio = drawing::aspectRatio(innerCanvasCorners);
    const QPointF top = outerViewCorners[1] - outerViewCorners[0];
    rotation = std::atan2(top.y(), top.x());
}

std::array<QPointF, 9> SelectedBox::handles() const
{
    return { outerViewCorners[0], outerViewCorners[1], outerViewCorners[2], outerViewCorners[3], outerViewMidpoints[0],
        outerViewMidpoints[1], outerViewMidpoints[2], outerViewMidpoints[3], viewCenter };
}

ShapeToolTransformScratchState::ShapeToolTransformScratchState(int handle, const QPointF& startViewPoint,
    const ShapeToolState& state, const model::DrawingSequenceDocument& document,
    const common::CanvasTransformProvider& provider)
    : _startViewPoint(startViewPoint)
    , _handleIndex(handle % 4)
    , _startElements(elementsButLast(document))
    , _startShapeToolState(state)
    , _startBox(state, provider)
    , _viewToCanvasTransform(provider.viewToCanvasTransform())
    , _transformType(initialType(handle))
    , document(document)
    , originalDocument(document)
    , shapeToolState(state)
{
}

ShapeToolTransformScratchState ShapeToolTransformScratchState::moved(const QPointF& viewPoint, bool isAltMode) const
{
    auto next = *this;
    const SelectedBox& box = _startBox;
    const auto k = static_cast<std::size_t>(_handleIndex);
    const std::size_t opposite = (k + 2) % 4;
    if (next._transformType == TransformType::pending) {
        const QPointF drag = viewPoint - _startViewPoint;
        if (QPointF::dotProduct(drag, drag) <= cornerDecisionDistance * cornerDecisionDistance) {
            return next;
        }
        next._transformType = dragRotates(drag, box.outerViewCorners[k] - box.viewCenter) ? TransformType::rotate
                                                                                          : TransformType::scale;
    }
    QTransform change;
    switch (next._transformType) {
    case TransformType::translate: {
        const QPointF by = _viewToCanvasTransform.map(viewPoint) - _viewToCanvasTransform.map(_startViewPoint);
        change = QTransform::fromTranslate(by.x(), by.y());
        break;
    }
    case TransformType::rotate:
        if (isAltMode) {
            const auto turn = alternateRotation(
                viewPoint - box.viewCenter, box.innerViewCorners[k] - box.viewCenter, _handleIndex, box.aspectRatio);
            change = QTransform::fromTranslate(-box.canvasCenter.x(), -box.canvasCenter.y())
                * QTransform::fromScale(turn.scale, turn.scale) * QTransform().rotateRadians(turn.angle)
                * QTransform::fromTranslate(box.canvasCenter.x(), box.canvasCenter.y());
        } else {
            const double angle
                = vectorAngle(viewPoint - box.viewCenter) - vectorAngle(_startViewPoint - box.viewCenter);
            change = common::rotationTransform(angle, box.canvasCenter);
        }
        break;
    case TransformType::scale: {
        const QPointF anchor = box.innerViewCorners[opposite];
        const QTransform unturn = common::rotationTransform(-box.rotation, anchor);
        const auto factors
            = cornerScaleFactors(anchor, unturn.map(box.innerViewCorners[k]), unturn.map(viewPoint), isAltMode);
        change = scalingAbout(box.innerCanvasCorners[opposite], factors, box.rotation);
        break;
    }
    case TransformType::stretch: {
        const QPointF anchor = box.innerViewMidpoints[opposite];
        const QTransform unturn = common::rotationTransform(-box.rotation, anchor);
        const auto factors
            = edgeStretchFactors(_handleIndex, anchor, unturn.map(box.innerViewMidpoints[k]), unturn.map(viewPoint));
        change = scalingAbout(box.innerCanvasMidpoints[opposite], factors, box.rotation);
        break;
    }
    case TransformType::pending:
    case TransformType::transform:
        return next;
    }
    const QTransform transform = _startShapeToolState.unitToCanvasTransform * change;
    if (!isFinite(transform)) {
        return next;
    }
    auto path = graphics::pathFromPlatformPath(_startShapeToolState.unitShape.transformed(transform), true);
    if (!path) {
        return next;
    }
    // A mirroring transform must not leave the outline turned the other way.
    if (!(path->isClosed && graphics::signedArea(*path) > 0)) {
        path = graphics::reversed(*path);
    }
    auto elements = _startElements;
    elements.emplace_back(graphics::makeShape({ *path }, _startShapeToolState.color, model::ShapeType::normal));
    next.document = settingSelectedDrawingElements(next.document, std::move(elements));
    next.shapeToolState = ShapeToolState { _startShapeToolState.unitShape, transform, _startShapeToolState.color };
    return next;
}

std::optional<DrawingState> transformBeganModel(
    const DrawingModel& model, const common::CanvasTransformProvider& provider, const QPointF& viewPoint)
{
    const auto* state = model.toolState ? std::get_if<ShapeToolState>(&*model.toolState) : nullptr;
    if (!state) {
        return std::nullopt;
    }
    const auto handles = SelectedBox(*state, provider).handles();
    const auto [handle, distance] = nearestHandle(handles, viewPoint);
    if (!(distance < handleReach) || !selectedDrawing(model.document)) {
        return std::nullopt;
    }
    ShapeToolTransformScratchState transform(static_cast<int>(handle), viewPoint, *state, model.document, provider);
    const auto action = transform.action();
    return DrawingState { DrawingModel { model.document, makeScratch(std::move(transform)), model.toolState }, action };
}

DrawingState transformChangedModel(
    const ShapeToolTransformScratchState& state, const QPointF& viewPoint, bool isAltMode)
{
    auto next = state.moved(viewPoint, isAltMode);
    auto document = next.document;
    DrawingToolState toolState = next.shapeToolState;
    const auto action = next.action();
    return DrawingState { DrawingModel { std::move(document), makeScratch(std::move(next)), std::move(toolState) },
        action };
}

DrawingState transformEndedModel(const DrawingModel& model, const ShapeToolTransformScratchState& state)
{
    return DrawingState { DrawingModel { model.document, {}, model.toolState }, state.action() };
}

void drawSelectedBox(QPainter& painter, const ShapeToolState& state, const common::CanvasTransformProvider& provider,
    const ToolColors& colors)
{
    const SelectedBox box(state, provider);
    drawSelectionBox(painter, colors, box.outerViewCorners, box.outerViewMidpoints, box.rotation, box.viewCenter);
}

} // namespace drawing::shape_tool
