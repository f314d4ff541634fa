#include "Drawing/TransformHandles.hpp"

#include <Graphics/DrawingElement.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <Common/GeometryTransform.hpp>

#include <cmath>

namespace drawing {

namespace transform_tool {

std::optional<TransformType> transformTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > static_cast<int>(TransformType::transform)) {
        return std::nullopt;
    }
    return static_cast<TransformType>(raw);
}

std::optional<SelectedBox> SelectedBox::make(
    const Document& document, const QTransform& transform, const common::CanvasTransformProvider& provider)
{
    const auto bounds = selectedElementsBoundingBox(document);
    if (!bounds) {
        return std::nullopt;
    }
    const auto handles = boxHandlePoints(bounds->minX, bounds->minY, bounds->maxX, bounds->maxY);
    SelectedBox box;
    box.canvasSelectedBounds = bounds->rect();
    box.innerCanvasCorners = mapped({ handles[0], handles[1], handles[2], handles[3] }, transform);
    box.canvasCenter = transform.map(QPointF(bounds->midX(), bounds->midY()));
    box.innerViewCorners = mapped(box.innerCanvasCorners, provider.canvasToViewTransform());
    box.outerViewCorners = outerCorners(box.innerViewCorners);
    box.outerCanvasCorners = mapped(box.outerViewCorners, provider.viewToCanvasTransform());
    box.viewCenter = (box.innerViewCorners[0] + box.innerViewCorners[2]) / 2;
    box.aspectRatio = drawing::aspectRatio(box.innerCanvasCorners);
    box.innerCanvasMidpoints = edgeMidpoints(box.innerCanvasCorners);
    box.innerViewMidpoints = edgeMidpoints(box.innerViewCorners);
    return box;
}

} // namespace transform_tool

using transform_tool::TransformType;

std::optional<graphics::BoundingBox> selectedElementsBoundingBox(const Document& document)
{
    const auto elements = selectedElements(document);
    if (!elements) {
        return std::nullopt;
    }
    graphics::BoundingBox box;
    for (const auto& element : *elements) {
        box = box.united(graphics::drawingElement(element)->boundingBox());
    }
    return box;
}

Elements applyingTransform(const QTransform& transform, const IndexSet& indexes, const Elements& elements)
{
    // Built in one pass: the elements that move are not copied before they are replaced.
    Elements result;
    result.reserve(elements.size());
    for (std::size_t position = 0; position < elements.size(); ++position) {
        if (!indexes.contains(static_cast<std::int64_t>(position))) {
            result.push_back(elements[position]);
        } else if (const auto* shape = elements[position].shape()) {
            // A shape straight: as an element it would be copied in and out.
            result.emplace_back(graphics::applying(*shape, transform));
        } else {
            result.push_back(graphics::drawingElement(elements[position])->applying(transform)->elementWrapper());
        }
    }
    return result;
}

std::optional<TransformToolState> TransformToolState::make(const Document& document, int handleIndex,
    const QPointF& viewPoint, const common::CanvasTransformProvider& provider)
{
    const auto* drawing = selectedDrawing(document);
    if (!document.selectedElementIndexSet || !drawing || !drawing->elements) {
        return std::nullopt;
    }
    auto box = transform_tool::SelectedBox::make(document, QTransform(), provider);
    if (!box) {
        return std::nullopt;
    }
    TransformToolState state(document, std::move(*box));
    state._startViewPoint = viewPoint;
    state._handleIndex = handleIndex % 4;
    state._selectedElementIndexSet = *document.selectedElementIndexSet;
    state._startElements = std::make_shared<const Elements>(*drawing->elements);
    state._startInnerCanvasCorners = state._startBox.innerCanvasCorners;
    state._canvasToViewTransform = provider.canvasToViewTransform();
    state._transformType = handleIndex < 4 ? TransformType::pending : TransformType::stretch;
    const Quad inner = mapped(state._startInnerCanvasCorners, state._canvasToViewTransform);
    state.transformedCorners.assign(inner.begin(), inner.end());
    return state;
}

TransformToolState TransformToolState::moved(const QPointF& viewPoint, bool isAltMode) const
{
    auto next = *this;
    const auto& box = _startBox;
    const auto k = static_cast<std::size_t>(_handleIndex);
    const std::size_t o = (k + 2) % 4;
    QTransform transform;
    switch (_transformType) {
    case TransformType::pending: {
        const QPointF drag = viewPoint - _startViewPoint;
        if (QPointF::dotProduct(drag, drag) > cornerDecisionDistance * cornerDecisionDistance) {
            next._transformType = dragRotates(drag, box.outerViewCorners[k] - box.viewCenter) ? TransformType::rotate
                                                                                              : TransformType::scale;
        }
        return next;
    }
    case TransformType::transform:
        return next;
    case TransformType::stretch: {
        const auto factors
            = edgeStretchFactors(_handleIndex, box.innerViewMidpoints[o], box.innerViewMidpoints[k], viewPoint);
        transform = scalingAbout(box.innerCanvasMidpoints[o], factors, 0);
        break;
    }
    case TransformType::scale: {
        const auto factors = cornerScaleFactors(box.innerViewCorners[o], box.innerViewCorners[k], viewPoint, isAltMode);
        transform = scalingAbout(box.innerCanvasCorners[o], factors, 0);
        break;
    }
    case TransformType::rotate: {
        const QPointF c = box.viewCenter;
        TurnAndScale turn { vectorAngle(viewPoint - c) - vectorAngle(_startViewPoint - c), 1 };
        if (isAltMode) {
            turn = alternateRotation(viewPoint - c, box.innerViewCorners[k] - c, _handleIndex, box.aspectRatio);
        }
        transform = QTransform::fromTranslate(-box.canvasCenter.x(), -box.canvasCenter.y())
            * QTransform::fromScale(turn.scale, turn.scale) * QTransform().rotateRadians(turn.angle)
            * QTransform::fromTranslate(box.canvasCenter.x(), box.canvasCenter.y());
        break;
    }
    }
    if (!isFinite(transform)) {
        return next;
    }
    const Quad corners = outerCorners(mapped(mapped(_startInnerCanvasCorners, transform), _canvasToViewTransform));
    next.transformedCorners.assign(corners.begin(), corners.end());
    next.document = settingSelectedDrawingElements(
        next.document, applyingTransform(transform, _selectedElementIndexSet, *_startElements));
    return next;
}

} // namespace drawing
