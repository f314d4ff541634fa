#include "Drawing/ColorPicker.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingElements.hpp"
#include "Drawing/NodeEditing.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"

#include <Graphics/ShapeOperations.hpp>

#include <Common/Constants.hpp>

#include <platform/ui/Appearance.hpp>

namespace drawing {

namespace {

constexpr double loupeOuterRadius = 60;
constexpr double loupeInnerRadius = 36;

DrawingState published(model::DrawingSequenceDocument document, std::any scratch)
{
    return DrawingState { DrawingModel { std::move(document), std::move(scratch), std::nullopt },
        DrawingAction::fillColorPicked };
}

QBrush loupeBrush(const std::optional<model::Color>& color)
{
    if (!color) {
        return platform::ui::currentAppearance() == platform::ui::Appearance::light
            ? common::Constants::lightGreyCheckerboardColor()
            : common::Constants::darkCheckerboardColor();
    }
    return QBrush(color->solidColor().value_or(QColor(Qt::gray)));
}

} // namespace

PickerToolState PickerToolState::pickingColor(const QPointF& point) const
{
    PickerToolState next = *this;
    next.viewPoint = point;
    const auto* drawing = selectedDrawing(drawingSequenceDocument);
    if (!drawing) {
        next.fillColor = std::nullopt;
        return next;
    }
    const auto hit = topmostShapeContaining(*drawing, viewToCanvasTransform.map(point));
    next.fillColor = hit ? std::optional(hit->shape.color) : std::nullopt;
    return next;
}

PickerToolState PickerToolState::applyingPickedColor() const
{
    if (!fillColor) {
        return *this;
    }
    PickerToolState next = *this;
    next.drawingSequenceDocument.fillColor = *fillColor;
    const auto tool = next.drawingSequenceDocument.selectedTool;
    if (tool == model::DrawingToolType::transform || tool == model::DrawingToolType::modify) {
        next.drawingSequenceDocument = applyingFillColorToSelectedElements(next.drawingSequenceDocument);
    }
    return next;
}

void PickerToolState::drawLoupe(QPainter& painter) const
{
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(viewPoint, loupeOuterRadius, loupeOuterRadius);
    ring.addEllipse(viewPoint, loupeInnerRadius, loupeInnerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(0.67f, 0.67f, 0.67f, 1), 1));
    painter.setBrush(loupeBrush(fillColor));
    painter.drawPath(ring);
    painter.restore();
}

DrawingState handlePickerBegan(
    const DrawingModel& model, const common::CanvasTransformProvider& provider, const QPointF& viewPoint)
{
    const PickerToolState start { model.document, provider.viewToCanvasTransform(), QPointF(0, 0), std::nullopt };
    auto state = start.pickingColor(viewPoint);
    auto document = state.drawingSequenceDocument;
    return published(std::move(document), std::any(std::move(state)));
}

std::optional<DrawingState> handlePickerChanged(const DrawingModel& model, const QPointF& viewPoint)
{
    const auto* current = std::any_cast<PickerToolState>(&model.scratchState);
    if (!current) {
        return std::nullopt;
    }
    auto state = current->pickingColor(viewPoint);
    auto document = state.drawingSequenceDocument;
    return published(std::move(document), std::any(std::move(state)));
}

std::optional<DrawingState> handlePickerEnded(const DrawingModel& model)
{
    const auto* current = std::any_cast<PickerToolState>(&model.scratchState);
    if (!current) {
        return std::nullopt;
    }
    return published(current->applyingPickedColor().drawingSequenceDocument, {});
}

DrawingState handlePickerCancelled(const DrawingModel& model)
{
    return published(model.document, {});
}

void drawPickerOverlay(QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider)
{
    const auto& document = model.document;
    const auto* drawing = selectedDrawing(document);
    if (drawing && document.selectedElementIndexSet && !document.selectedElementIndexSet->empty()) {
        std::vector<model::Shape> outlines;
        for (const auto& element : elements(drawingElements(*drawing), *document.selectedElementIndexSet)) {
            const auto shapes = element->shapes();
            outlines.insert(outlines.end(), shapes.begin(), shapes.end());
        }
        drawShapeOutlines(painter, outlines, provider.canvasToViewTransform());
    }
    if (const auto* state = std::any_cast<PickerToolState>(&model.scratchState)) {
        state->drawLoupe(painter);
    }
}

std::vector<graphics::DrawingElementPointer> elements(
    const std::vector<graphics::DrawingElementPointer>& elements, const IndexSet& indexes)
{
    std::vector<graphics::DrawingElementPointer> result;
    for (const auto index : indexes) {
        if (index >= 0 && index < static_cast<std::int64_t>(elements.size())) {
            result.push_back(elements[static_cast<std::size_t>(index)]);
        }
    }
    return result;
}

} // namespace drawing
