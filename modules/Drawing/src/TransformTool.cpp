#include "Drawing/TransformTool.hpp"

#include "Drawing/AltModeReader.hpp"
#include "Drawing/CanvasTransforms.hpp"
#include "Drawing/ColorPicker.hpp"
#include "Drawing/DrawingElements.hpp"
#include "Drawing/HitTesting.hpp"
#include "Drawing/NodeEditing.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"
#include "Drawing/TransformHandles.hpp"

#include <Graphics/ShapeOperations.hpp>

#include <Common/GeometryPoints.hpp>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

using platform::ui::GestureState;

// After a long press the finger travels this far before the selection moves.
constexpr double moveThreshold = 12;
constexpr double selectionRectangleAlpha = 0.15;

// The handle points of a box in view coordinates, widened by the margin.
std::array<QPointF, 8> widenedHandlePoints(const graphics::BoundingBox& view)
{
    return boxHandlePoints(std::min(view.minX - boxMargin, view.maxX + boxMargin),
        std::min(view.minY - boxMargin, view.maxY + boxMargin), std::max(view.minX - boxMargin, view.maxX + boxMargin),
        std::max(view.minY - boxMargin, view.maxY + boxMargin));
}

Document selecting(const Document& document, const std::optional<IndexSet>& selection)
{
    return settingFillColorFromSelection(settingSelectedElementIndexSet(document, selection));
}

bool hasSelection(const Document& document)
{
    return document.selectedElementIndexSet && !document.selectedElementIndexSet->empty();
}

std::optional<DrawingState> tapped(const Document& document, const QPointF& canvasPoint)
{
    if (const auto hit = topmostElementContaining(document, canvasPoint)) {
        if (document.selectedElementIndexSet && document.selectedElementIndexSet->contains(hit->index)) {
            return std::nullopt;
        }
        return publishingGesture(
            selecting(document, IndexSet { hit->index }), {}, DrawingAction::elementSelectionModified);
    }
    if (!hasSelection(document)) {
        return std::nullopt;
    }
    return publishingGesture(
        settingSelectedElementIndexSet(document, std::nullopt), {}, DrawingAction::elementSelectionModified);
}

std::optional<DrawingState> longPressed(const Document& document, const QPointF& canvasPoint, const QPointF& viewPoint,
    const common::CanvasTransformProvider& provider)
{
    const auto hit = topmostElementContaining(document, canvasPoint);
    if (!hit) {
        const auto cleared = settingSelectedElementIndexSet(document, std::nullopt);
        return publishingScratch(ShapeSelectionBoxToolState(cleared, viewPoint, provider));
    }
    IndexSet toggled = document.selectedElementIndexSet.value_or(IndexSet {});
    if (!toggled.erase(hit->index)) {
        toggled.insert(hit->index);
    }
    if (toggled.empty()) {
        return publishingGesture(
            settingSelectedElementIndexSet(document, std::nullopt), {}, DrawingAction::elementSelectionModified);
    }
    const auto selected = selecting(document, toggled);
    auto move = TranslateToolState::make(selected, true, viewPoint);
    if (!move) {
        return std::nullopt;
    }
    return publishingScratch(std::move(*move));
}

std::optional<DrawingState> stroked(
    const Document& document, const QPointF& viewPoint, const common::CanvasTransformProvider& provider)
{
    if (const auto bounds = selectedElementsBoundingBox(document)) {
        const auto handles = widenedHandlePoints(bounds->applying(provider.canvasToViewTransform()));
        const auto [handle, distance] = nearestHandle(handles, viewPoint);
        if (distance < handleReach) {
            auto drag = TransformToolState::make(document, static_cast<int>(handle), viewPoint, provider);
            if (!drag) {
                return std::nullopt;
            }
            return publishingScratch(std::move(*drag));
        }
    }
    if (hasSelection(document)) {
        auto move = TranslateToolState::make(document, false, viewPoint);
        if (!move) {
            return std::nullopt;
        }
        return publishingScratch(std::move(*move));
    }
    return publishingScratch(ShapeSelectionBoxToolState(document, viewPoint, provider));
}

std::vector<model::Shape> selectedShapes(const model::Drawing& drawing, const IndexSet& selection)
{
    std::vector<model::Shape> shapes;
    if (!drawing.elements) {
        return shapes;
    }
    const auto& wrappers = *drawing.elements;
    for (const auto index : selection) {
        if (index < 0 || index >= static_cast<std::int64_t>(wrappers.size())) {
            continue;
        }
        const auto& wrapper = wrappers[static_cast<std::size_t>(index)];
        // A shape is its own outline; only groups need the element's walk through them.
        if (const auto* shape = wrapper.shape()) {
            shapes.push_back(*shape);
            continue;
        }
        const auto elementShapes = graphics::drawingElement(wrapper)->shapes();
        shapes.insert(shapes.end(), elementShapes.begin(), elementShapes.end());
    }
    return shapes;
}

// The box points the overlay draws: a handle drag's own corners, else the shapes' box widened by the margin.
std::optional<std::pair<Quad, Quad>> overlayBox(
    const DrawingModel& model, const std::vector<model::Shape>& shapes, const QTransform& canvasToView)
{
    if (const auto* drag = scratchAs<TransformToolState>(model); drag && drag->transformedCorners.size() == 4) {
        const Quad corners { drag->transformedCorners[0], drag->transformedCorners[1], drag->transformedCorners[2],
            drag->transformedCorners[3] };
        return std::pair(corners, edgeMidpoints(corners));
    }
    graphics::BoundingBox box;
    for (const auto& shape : shapes) {
        box = box.united(graphics::boundingBox(shape));
    }
    // A selection that names no element has no box to show.
    if (!std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY) || !std::isfinite(box.maxY)) {
        return std::nullopt;
    }
    const auto points = widenedHandlePoints(box.applying(canvasToView));
    return std::pair(
        Quad { points[0], points[1], points[2], points[3] }, Quad { points[4], points[5], points[6], points[7] });
}

} // namespace

std::optional<TranslateToolState> TranslateToolState::make(
    const Document& document, bool isMinimumPending, const QPointF& viewPoint)
{
    const auto* drawing = selectedDrawing(document);
    if (!document.selectedElementIndexSet || !drawing || !drawing->elements) {
        return std::nullopt;
    }
    TranslateToolState state(document);
    state._selectedElementIndexSet = *document.selectedElementIndexSet;
    state._startElements = *drawing->elements;
    state._startViewPoint = viewPoint;
    state._isMinimumPending = isMinimumPending;
    return state;
}

TranslateToolState TranslateToolState::moved(const QPointF& viewPoint) const
{
    const QPointF d = viewPoint - _startViewPoint;
    if (_isMinimumPending && common::magnitude(d) < moveThreshold) {
        return *this;
    }
    auto next = *this;
    const double scale = canvasScale(document);
    const auto elements = applyingTransform(
        QTransform::fromTranslate(d.x() / scale, d.y() / scale), _selectedElementIndexSet, _startElements);
    next.document = settingSelectedDrawingElements(document, elements);
    next.stateAction = DrawingAction::selectedElementsModified;
    next._isMinimumPending = false;
    return next;
}

ShapeSelectionBoxToolState::ShapeSelectionBoxToolState(
    const Document& document, const QPointF& viewPoint, const common::CanvasTransformProvider& provider)
    : _viewToCanvasTransform(provider.viewToCanvasTransform())
    , _startCanvasPoint(_viewToCanvasTransform.map(viewPoint))
    , document(document)
    , originalDocument(document)
    , startViewPoint(viewPoint)
    , currentViewPoint(viewPoint)
{
}

ShapeSelectionBoxToolState ShapeSelectionBoxToolState::moved(const QPointF& viewPoint) const
{
    const QPointF c = _viewToCanvasTransform.map(viewPoint);
    graphics::BoundingBox rectangle { std::min(c.x(), _startCanvasPoint.x()), std::min(c.y(), _startCanvasPoint.y()),
        std::max(c.x(), _startCanvasPoint.x()), std::max(c.y(), _startCanvasPoint.y()) };
    IndexSet found;
    if (const auto* drawing = selectedDrawing(document)) {
        const auto elements = drawingElements(*drawing);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (rectangle.intersects(elements[i]->boundingBox())) {
                found.insert(static_cast<std::int64_t>(i));
            }
        }
    }
    auto next = *this;
    next.document = selecting(document, found.empty() ? std::nullopt : std::optional(found));
    next.currentViewPoint = viewPoint;
    return next;
}

void ShapeSelectionBoxToolState::draw(QPainter& painter) const
{
    draw(painter, toolColor("drawingTransformBox"));
}

void ShapeSelectionBoxToolState::draw(QPainter& painter, QColor box) const
{
    painter.save();
    painter.setPen(QPen(box, 1));
    box.setAlphaF(selectionRectangleAlpha);
    painter.setBrush(box);
    painter.drawRect(QRectF(startViewPoint, currentViewPoint).normalized());
    painter.restore();
}

DrawingReducer transformBeganReducer(TransformToolGesture gesture, const QPointF& canvasPoint, const QPointF& viewPoint,
    const common::CanvasTransformProvider& provider)
{
    return [gesture, canvasPoint, viewPoint, transforms = CanvasTransforms(provider)](
               const DrawingModel& model) -> std::optional<DrawingState> {
        switch (gesture) {
        case TransformToolGesture::tap:
            return tapped(model.document, canvasPoint);
        case TransformToolGesture::longPress:
            return longPressed(model.document, canvasPoint, viewPoint, transforms);
        case TransformToolGesture::stroke:
            return stroked(model.document, viewPoint, transforms);
        }
        return std::nullopt;
    };
}

DrawingReducer transformChangedReducer(
    const QPointF& viewPoint, const common::StrokeGestureRecognizer* strokeGestureRecognizer)
{
    std::optional<AltModeReader> altMode;
    if (strokeGestureRecognizer) {
        altMode.emplace(*strokeGestureRecognizer);
    }
    return [viewPoint, altMode](const DrawingModel& model) -> std::optional<DrawingState> {
        if (const auto* box = scratchAs<ShapeSelectionBoxToolState>(model)) {
            auto next = box->moved(viewPoint);
            return publishingScratch(std::move(next));
        }
        if (const auto* drag = scratchAs<TransformToolState>(model)) {
            auto next = drag->moved(viewPoint, altMode && (*altMode)());
            return publishingScratch(std::move(next));
        }
        if (const auto* move = scratchAs<TranslateToolState>(model)) {
            auto next = move->moved(viewPoint);
            return publishingScratch(std::move(next));
        }
        return std::nullopt;
    };
}

LongPressHandler TransformTool::handleLongPressGesture() const
{
    return [](const platform::ui::LongPressGestureRecognizer& recognizer,
               const common::CanvasTransformProvider& provider) {
        const QPointF viewPoint = recognizer.location(recognizer.view());
        switch (recognizer.state()) {
        case GestureState::began:
            return transformBeganReducer(
                TransformToolGesture::longPress, provider.viewToCanvasTransform().map(viewPoint), viewPoint, provider);
        case GestureState::changed:
            return transformChangedReducer(viewPoint, nullptr);
        case GestureState::ended:
            return endGestureReducer();
        case GestureState::cancelled:
            return cancelGestureReducer();
        default:
            return noChangeReducer();
        }
    };
}

TapHandler TransformTool::handleSingleTapGesture() const
{
    return [](const platform::ui::TapGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider) {
        if (recognizer.state() != GestureState::ended) {
            return noChangeReducer();
        }
        const QPointF viewPoint = recognizer.location(recognizer.view());
        return transformBeganReducer(
            TransformToolGesture::tap, provider.viewToCanvasTransform().map(viewPoint), viewPoint, provider);
    };
}

StrokeHandler TransformTool::handleStrokeGesture() const
{
    return [](const common::StrokeGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider) {
        switch (recognizer.state()) {
        case GestureState::began: {
            // Where the stroke began, not where it was recognized.
            const QPointF start = recognizer.startPoint();
            return transformBeganReducer(
                TransformToolGesture::stroke, provider.viewToCanvasTransform().map(start), start, provider);
        }
        case GestureState::changed:
            return transformChangedReducer(recognizer.primaryTouchLocation(recognizer.view()), &recognizer);
        case GestureState::ended:
            return endGestureReducer();
        case GestureState::cancelled:
            return cancelGestureReducer();
        default:
            return noChangeReducer();
        }
    };
}

void TransformTool::draw(
    QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const
{
    const auto& document = model.document;
    const auto* drawing = selectedDrawing(document);
    if (drawing && hasSelection(document)) {
        const QTransform canvasToView = provider.canvasToViewTransform();
        const auto shapes = selectedShapes(*drawing, *document.selectedElementIndexSet);
        drawShapeOutlines(painter, shapes, canvasToView, colors_);
        if (const auto box = overlayBox(model, shapes, canvasToView)) {
            const auto& [corners, middles] = *box;
            const QPointF top = corners[1] - corners[0];
            drawSelectionBox(painter, colors_, corners, middles, std::atan2(top.y(), top.x()), std::nullopt);
        }
    }
    if (const auto* box = scratchAs<ShapeSelectionBoxToolState>(model)) {
        box->draw(painter, colors_("drawingTransformBox"));
    }
}

} // namespace drawing
