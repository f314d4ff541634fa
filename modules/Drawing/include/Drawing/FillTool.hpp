#pragma once

#include "Drawing/DrawingTool.hpp"

#include <QPointF>

// The fill tool: a click makes a new topmost shape in the fill colour from the region around the clicked point,
// bounded by the shapes painted above it.
namespace drawing {

// The click's point mapped to the canvas, filled when the store applies the reducer.
[[nodiscard]] DrawingReducer fillToolTapReducer(
    const platform::ui::TapGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider);
// The model with the filled region appended to the selected drawing and selected; nothing without a selected
// drawing, or on empty canvas of a drawing without shapes; the model unchanged when the drawing's elements are not
// loaded.
[[nodiscard]] std::optional<DrawingState> fillModel(const DrawingModel& model, const QPointF& point);

class FillTool : public Tool {
public:
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::fill; }
    [[nodiscard]] TapHandler handleSingleTapGesture() const override { return fillToolTapReducer; }
    void draw(QPainter&, const DrawingModel&, const common::CanvasTransformProvider&) const override { }
};

} // namespace drawing
