#include "Drawing/ShapeTools.hpp"

#include "Drawing/AltModeReader.hpp"
#include "Drawing/CanvasTransforms.hpp"
#include "Drawing/DocumentEditing.hpp"
#include "Drawing/ShapeSelectionBox.hpp"
#include "Drawing/UnitShapes.hpp"

#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <QtGlobal>

#include <cmath>

namespace drawing {

namespace {

using platform::ui::GestureState;

DrawingState publishing(model::DrawingSequenceDocument document, std::any scratch,
    std::optional<DrawingToolState> toolState, DrawingAction action)
{
    return DrawingState { DrawingModel { std::move(document), std::move(scratch), std::move(toolState) }, action };
}

UnitShapeProvider fixedUnitShape(platform::geometry::Path path)
{
    return [path = std::move(path)](const model::DrawingSequenceDocument&) { return path; };
}

platform::geometry::Path unitRectangle()
{
    platform::geometry::Path path;
    path.addRect(QRectF(0, 0, 1, 1));
    return path;
}

platform::geometry::Path unitEllipse()
{
    platform::geometry::Path path;
    path.addEllipse(QRectF(0, 0, 1, 1));
    return path;
}

platform::geometry::Path unitPolygon(const model::DrawingSequenceDocument& document)
{
    return makePolygonUnitPath(document.polygonNumberOfPoints, static_cast<double>(document.polygonInnerRadiusPercent));
}

platform::geometry::Path unitFlower(const model::DrawingSequenceDocument& document)
{
    return makeFlowerUnitPath(document.flowerNumberOfPoints, static_cast<double>(document.flowerInnerRadiusPercent),
        static_cast<double>(document.flowerInnerCurvePercent), static_cast<double>(document.flowerOuterCurvePercent));
}

std::optional<DrawingState> beganModel(const DrawingModel& model, const CanvasTransforms& transforms,
    const QPointF& start, bool isAltMode, const UnitShapeProvider& unitShapeProvider,
    const DrawingTransformProvider& drawingTransformProvider)
{
    if (auto transform = shape_tool::transformBeganModel(model, transforms, start)) {
        return transform;
    }
    // The settings of this moment: changing them during the drag leaves its shape alone.
    ShapeToolCreateScratchState state(
        unitShapeProvider(model.document), drawingTransformProvider, start, isAltMode, model.document);
    const auto action = state.action();
    return publishing(model.document, makeScratch(std::move(state)), std::nullopt, action);
}

std::optional<DrawingState> changedModel(const DrawingModel& model, const QPointF& location, bool isAltMode)
{
    if (const auto* create = scratchAs<ShapeToolCreateScratchState>(model)) {
        auto next = *create;
        next.viewPoint = location;
        next.isConstrained = isAltMode;
        auto document = next.document;
        const auto action = next.action();
        return publishing(std::move(document), makeScratch(std::move(next)), std::nullopt, action);
    }
    if (const auto* transform = scratchAs<shape_tool::ShapeToolTransformScratchState>(model)) {
        return shape_tool::transformChangedModel(*transform, location, isAltMode);
    }
    return std::nullopt;
}

std::optional<DrawingState> endedModel(const DrawingModel& model, const QTransform& viewToCanvas)
{
    if (const auto* create = scratchAs<ShapeToolCreateScratchState>(model)) {
        const auto finished = create->finishing(viewToCanvas);
        std::optional<DrawingToolState> toolState;
        if (finished.selectedShapeState) {
            toolState = *finished.selectedShapeState;
        }
        return publishing(finished.document, {}, std::move(toolState), finished.action());
    }
    if (const auto* transform = scratchAs<shape_tool::ShapeToolTransformScratchState>(model)) {
        return shape_tool::transformEndedModel(model, *transform);
    }
    return std::nullopt;
}

} // namespace

QTransform cornerToCornerTransform(bool isConstrained, const QPointF& start, const QPointF& end)
{
    double dx = end.x() - start.x();
    double dy = end.y() - start.y();
    if (isConstrained) {
        const double side = std::max(std::abs(dx), std::abs(dy));
        dx = dx < 0 ? -side : side;
        dy = dy < 0 ? -side : side;
    }
    const double minX = std::min(start.x(), start.x() + dx);
    const double minY = std::min(start.y(), start.y() + dy);
    return QTransform(std::abs(dx), 0, 0, std::abs(dy), minX, minY);
}

QTransform centerToVertexTransform(bool, const QPointF& start, const QPointF& end)
{
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    const double angle = std::atan2(dx, -dy);
    const double c = length * std::cos(angle);
    const double s = length * std::sin(angle);
    return QTransform(c, s, -s, c, start.x(), start.y());
}

platform::geometry::Path ShapeToolCreateScratchState::viewShape() const
{
    return unitShape.transformed(drawingTransformProvider(isConstrained, startViewPoint, viewPoint));
}

ShapeToolCreateScratchState ShapeToolCreateScratchState::finishing(const QTransform& viewToCanvasTransform) const
{
    const QTransform toCanvas
        = drawingTransformProvider(isConstrained, startViewPoint, viewPoint) * viewToCanvasTransform;
    const auto path = graphics::pathFromPlatformPath(unitShape.transformed(toCanvas), true);
    if (!path || !isFinite(toCanvas)) {
        return *this;
    }
    auto next = *this;
    const model::Color color = document.fillColor;
    model::Shape shape;
    shape.paths = { *path };
    shape.color = color;
    next.document = addingElementToSelectedDrawing(document, model::DrawingElementWrapper(std::move(shape)));
    next.selectedShapeState = ShapeToolState { unitShape,
        drawingTransformProvider(
            isConstrained, viewToCanvasTransform.map(startViewPoint), viewToCanvasTransform.map(viewPoint)),
        color };
    return next;
}

DrawingReducer shapeToolStrokeGestureReducer(const common::StrokeGestureRecognizer& recognizer,
    const common::CanvasTransformProvider& provider, const UnitShapeProvider& unitShapeProvider,
    const DrawingTransformProvider& drawingTransformProvider)
{
    switch (recognizer.state()) {
    case GestureState::began:
        return [transforms = CanvasTransforms(provider), start = recognizer.startPoint(),
                   isAltMode = recognizer.isAltMode(), unitShapeProvider,
                   drawingTransformProvider](const DrawingModel& model) {
            return beganModel(model, transforms, start, isAltMode, unitShapeProvider, drawingTransformProvider);
        };
    case GestureState::changed:
        return [location = recognizer.primaryTouchLocation(recognizer.view()), altMode = AltModeReader(recognizer)](
                   const DrawingModel& model) { return changedModel(model, location, altMode()); };
    case GestureState::ended:
        return [viewToCanvas = provider.viewToCanvasTransform()](
                   const DrawingModel& model) { return endedModel(model, viewToCanvas); };
    case GestureState::cancelled:
        return cancelGestureReducer();
    default:
        return noChangeReducer();
    }
}

AbstractShapeTool::AbstractShapeTool(
    UnitShapeProvider unitShapeProvider, DrawingTransformProvider drawingTransformProvider)
    : _handleStrokeGesture(
        [unitShapeProvider = std::move(unitShapeProvider),
            drawingTransformProvider = std::move(drawingTransformProvider)](
            const common::StrokeGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider) {
            return shapeToolStrokeGestureReducer(recognizer, provider, unitShapeProvider, drawingTransformProvider);
        })
{
}

model::DrawingToolType AbstractShapeTool::toolType() const
{
    qFatal("ABSTRACT CLASS");
}

void AbstractShapeTool::draw(
    QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const
{
    if (const auto* create = scratchAs<ShapeToolCreateScratchState>(model)) {
        const auto path = create->viewShape();
        if (!path.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            graphics::fill(painter, path.toPainterPath(), model.document.fillColor);
            painter.restore();
        }
        return;
    }
    if (const auto* state = model.toolState ? std::get_if<ShapeToolState>(&*model.toolState) : nullptr) {
        shape_tool::drawSelectedBox(painter, *state, provider, colors_);
    }
}

RectangleTool::RectangleTool()
    : AbstractShapeTool(fixedUnitShape(unitRectangle()), cornerToCornerTransform)
{
}

EllipseTool::EllipseTool()
    : AbstractShapeTool(fixedUnitShape(unitEllipse()), cornerToCornerTransform)
{
}

PolygonTool::PolygonTool()
    : AbstractShapeTool(unitPolygon, centerToVertexTransform)
{
}

FlowerTool::FlowerTool()
    : AbstractShapeTool(unitFlower, centerToVertexTransform)
{
}

} // namespace drawing
