#pragma once

#include "Drawing/DrawingTool.hpp"

#include <platform/reactive/Relays.hpp>

#include <Model/Shape.hpp>

#include <QImage>
#include <QPainterPath>

#include <memory>
#include <optional>
#include <vector>

// The brush and the eraser: a stroke becomes a filled shape traced from its painted outline, added to the
// selected drawing (brush) or cut out of its elements (eraser); a click paints or erases one round dot.
namespace drawing {

enum class StrokeToolType { brush = 0, eraser = 1 };
[[nodiscard]] std::optional<StrokeToolType> strokeToolTypeFromRawValue(int raw);

// A point of a pressure stroke, in view coordinates, with the stroke's width there in view points.
struct PencilPoint {
    QPointF point;
    double scaledBrushSize = 0;

    friend bool operator==(const PencilPoint&, const PencilPoint&) = default;
};

// The view a stroke is made in: its size in points and its pixels per point.
struct StrokeView {
    QSizeF size;
    double pixelRatio = 1;
};

// One stroke under way. A pen stroke of the brush with pressure switched on in the document varies its width
// with the pen's force and collects `pencilPoints`; every other stroke has a constant width and a `path`.
// `path` and `offscreenContext` are shared by the copies of a state and painted in place.
struct BrushToolState : DrawingScratchState {
    BrushToolState(const model::DrawingSequenceDocument& document, StrokeToolType strokeToolType,
        const std::optional<platform::ui::Touch>& touch, const QPointF& startViewPoint,
        const std::optional<StrokeView>& view);

    DrawingAction stateAction = DrawingAction::elementAddedOrRemoved;
    model::DrawingSequenceDocument document;
    model::DrawingSequenceDocument originalDocument;
    StrokeToolType brushToolType;
    bool isPressureEnabled = false;
    // The start-up phase of a pressure stroke is over: widths are smoothed and painted from now on.
    bool isPressureAdjusted = false;
    // The width at full force, in view points.
    double scaledBrushSize = 0;
    double minScaledBrushSize = 0;
    double maxScaledBrushSize = 0;
    // The time stamp of the touch the stroke began with, in the clock of later touches.
    double startTime = 0;
    double startForce = 0;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    QRectF offscreenContextRect;
    // The preview of a pressure stroke, painted segment by segment.
    std::shared_ptr<QImage> offscreenContext;
    QPointF trackPoint;
    // The latest widths, a ring for their moving average.
    std::optional<std::vector<double>> scaledBrushSizeBuffer;
    double scaledBrushSizeBufferTotal = 0;
    std::size_t scaledBrushSizeBufferIndex = 0;
    QPointF startViewPoint;
    std::shared_ptr<QPainterPath> path;
    std::optional<std::vector<PencilPoint>> pencilPoints;
    // The view's bounds, when the stroke knows its view: the outline is traced no further than the view shows.
    std::optional<QRectF> visibleRect;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const model::DrawingSequenceDocument& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const model::DrawingSequenceDocument& originalDrawingSequenceDocument() const override
    {
        return originalDocument;
    }

    // One more point in view coordinates; a pressure stroke needs the touch for its force and time.
    [[nodiscard]] BrushToolState addingPoint(
        const QPointF& point, const std::optional<platform::ui::Touch>& touch) const;
    // Ends the start-up phase: the stroke so far takes the latest width.
    [[nodiscard]] BrushToolState adjustingPressure() const;
    // The stroke so far, in view coordinates.
    void draw(QPainter& painter) const;
    // The outline applied to the document: added and selected (brush) or cut out of the selected drawing
    // (eraser). An outline that cannot be made leaves the document as it is.
    [[nodiscard]] BrushToolState finishing(const QTransform& viewToCanvasTransform) const;
    // The outline in canvas coordinates, in the document's fill colour.
    [[nodiscard]] std::optional<model::Shape> strokeShape(const QTransform& viewToCanvasTransform) const;
};

// The stroke recognizer's events as reducers.
[[nodiscard]] DrawingReducer strokeToolStrokeGestureReducer(const common::StrokeGestureRecognizer& recognizer,
    const common::CanvasTransformProvider& provider, StrokeToolType type);
// A tap paints (or erases) one dot.
[[nodiscard]] DrawingReducer strokeToolTapReducer(const platform::ui::TapGestureRecognizer& recognizer,
    const common::CanvasTransformProvider& provider, StrokeToolType type);

// False until a stroke begins with a pen; then true for the rest of the process.
[[nodiscard]] const platform::reactive::BehaviorRelay<bool>& pencilDetectedRelay();

class StrokeTool : public Tool {
public:
    explicit StrokeTool(StrokeToolType type);

    [[nodiscard]] model::DrawingToolType toolType() const override { return type_; }
    [[nodiscard]] StrokeHandler handleStrokeGesture() const override { return handleStrokeGesture_; }
    [[nodiscard]] TapHandler handleSingleTapGesture() const override { return handleSingleTapGesture_; }
    void draw(
        QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const override;

private:
    model::DrawingToolType type_;
    StrokeHandler handleStrokeGesture_;
    TapHandler handleSingleTapGesture_;
};

} // namespace drawing
