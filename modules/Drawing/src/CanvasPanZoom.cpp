#include "Drawing/CanvasPanZoom.hpp"

#include "Drawing/DrawingTool.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace drawing {

CanvasViewTransforms canvasViewTransforms(const QSizeF& viewSize, const QPointF& center, double scale)
{
    const QPointF middle(viewSize.width() / 2, viewSize.height() / 2);
    const QTransform canvasToView = QTransform::fromTranslate(-center.x(), -center.y())
        * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(middle.x(), middle.y());
    const double width = viewSize.width() > 0 ? viewSize.width() : 1;
    const double height = viewSize.height() > 0 ? viewSize.height() : 1;
    const QTransform viewToRenderer
        = QTransform::fromScale(2 / width, -2 / height) * QTransform::fromTranslate(-1, 1);
    return { canvasToView, canvasToView.inverted(), canvasToView * viewToRenderer };
}

namespace {

bool isFinite(const QPointF& point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// The gesture's start document with the canvas point first touched moved under `location` at the start scale
// times `scale`, no larger than largestViewScale; none when that scale or centre is not a usable number.
std::optional<model::DrawingSequenceDocument> zoomedDocument(
    const PanZoomToolState& gesture, const QPointF& location, double scale)
{
    const double pinched = scale * gesture.startViewScale;
    if (!std::isfinite(pinched) || !(pinched > 0)) {
        return std::nullopt;
    }
    const double viewScale = std::min(pinched, largestViewScale);
    const QPointF center = gesture.startCanvasPoint - (location - gesture.viewOffset) / viewScale;
    if (!isFinite(center)) {
        return std::nullopt;
    }
    return gesture.document.setViewCenterScale(center, viewScale);
}

} // namespace

DrawingReducer panZoomReducer(platform::ui::GestureState state, const QPointF& location, double scale,
    const common::CanvasTransformProvider& transforms)
{
    using platform::ui::GestureState;
    switch (state) {
    case GestureState::began: {
        const QTransform viewToCanvas = transforms.viewToCanvasTransform();
        const QTransform canvasToView = transforms.canvasToViewTransform();
        return [location, scale, viewToCanvas, canvasToView](const DrawingModel& model) -> std::optional<DrawingState> {
            const auto& document = model.document;
            PanZoomToolState gesture { document, location, viewToCanvas.map(location), document.viewCenter,
                document.viewScale, canvasToView.map(document.viewCenter) };
            DrawingModel next { document, std::any(), model.toolState };
            // A wheel or trackpad pinch begins already scaled; a touch begins at 1, which changes nothing.
            if (scale != 1) {
                if (const auto zoomed = zoomedDocument(gesture, location, scale)) {
                    next.document = *zoomed;
                    gesture.document = *zoomed;
                }
            }
            next.scratchState = std::move(gesture);
            return DrawingState { std::move(next), DrawingAction::viewCenterScale };
        };
    }
    case GestureState::changed:
        return [location, scale](const DrawingModel& model) -> std::optional<DrawingState> {
            const auto* gesture = std::any_cast<PanZoomToolState>(&model.scratchState);
            if (!gesture) {
                return std::nullopt;
            }
            const auto document = zoomedDocument(*gesture, location, scale);
            if (!document) {
                return std::nullopt;
            }
            auto updated = *gesture;
            updated.document = *document;
            DrawingModel next { *document, std::any(), model.toolState };
            next.scratchState = std::move(updated);
            return DrawingState { std::move(next), DrawingAction::viewCenterScale };
        };
    case GestureState::ended:
    case GestureState::cancelled:
        return [](const DrawingModel& model) -> std::optional<DrawingState> {
            return DrawingState { DrawingModel { model.document, std::any(), model.toolState },
                DrawingAction::viewCenterScale };
        };
    default:
        return noChangeReducer();
    }
}

} // namespace drawing
