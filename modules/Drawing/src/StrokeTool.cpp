#include "Drawing/StrokeTool.hpp"

#include <QWidget>

namespace drawing {

namespace {

using platform::ui::GestureState;

std::optional<StrokeView> strokeViewOf(const QWidget* view)
{
    if (view == nullptr) {
        return std::nullopt;
    }
    return StrokeView { QSizeF(view->size()), view->devicePixelRatioF() };
}

} // namespace

const platform::reactive::BehaviorRelay<bool>& pencilDetectedRelay()
{
    static const platform::reactive::BehaviorRelay<bool> relay(false);
    return relay;
}

DrawingReducer strokeToolStrokeGestureReducer(const common::StrokeGestureRecognizer& recognizer,
    const common::CanvasTransformProvider& provider, StrokeToolType type)
{
    switch (recognizer.state()) {
    case GestureState::began: {
        const auto touch = recognizer.primaryTouchType();
        if (touch && !pencilDetectedRelay().value()) {
            pencilDetectedRelay().accept(true);
        }
        return [type, start = recognizer.startPoint(), touch, view = strokeViewOf(recognizer.view())](
                   const DrawingModel& model) -> std::optional<DrawingState> {
            BrushToolState state(model.document, type, touch, start, view);
            const auto action = state.action();
            return publishingGesture(model.document, makeScratch(std::move(state)), action);
        };
    }
    case GestureState::changed:
        return [location = recognizer.primaryTouchLocation(recognizer.view()), touch = recognizer.primaryTouchType()](
                   const DrawingModel& model) -> std::optional<DrawingState> {
            const auto* state = scratchAs<BrushToolState>(model);
            if (!state) {
                return std::nullopt;
            }
            auto next = state->addingPoint(location, touch);
            const auto document = next.document;
            const auto action = next.action();
            return publishingGesture(document, makeScratch(std::move(next)), action);
        };
    case GestureState::ended:
        return [viewToCanvas = provider.viewToCanvasTransform()](
                   const DrawingModel& model) -> std::optional<DrawingState> {
            const auto* state = scratchAs<BrushToolState>(model);
            if (!state) {
                return std::nullopt;
            }
            const auto finished = state->finishing(viewToCanvas);
            return publishingGesture(finished.document, {}, finished.action());
        };
    case GestureState::cancelled:
        return cancelGestureReducer();
    default:
        return noChangeReducer();
    }
}

DrawingReducer strokeToolTapReducer(const platform::ui::TapGestureRecognizer& recognizer,
    const common::CanvasTransformProvider& provider, StrokeToolType type)
{
    if (recognizer.state() != GestureState::ended) {
        return noChangeReducer();
    }
    return
        [type, location = recognizer.location(recognizer.view()), view = strokeViewOf(recognizer.view()),
            viewToCanvas = provider.viewToCanvasTransform()](const DrawingModel& model) -> std::optional<DrawingState> {
            const auto finished
                = BrushToolState(model.document, type, std::nullopt, location, view).finishing(viewToCanvas);
            return publishingGesture(finished.document, {}, DrawingAction::elementAddedOrRemoved);
        };
}

StrokeTool::StrokeTool(StrokeToolType type)
    : type_(type == StrokeToolType::brush ? model::DrawingToolType::brush : model::DrawingToolType::eraser)
    , handleStrokeGesture_(
          [type](const common::StrokeGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider) {
              return strokeToolStrokeGestureReducer(recognizer, provider, type);
          })
    , handleSingleTapGesture_([type](const platform::ui::TapGestureRecognizer& recognizer,
                                  const common::CanvasTransformProvider& provider) {
        return strokeToolTapReducer(recognizer, provider, type);
    })
{
}

void StrokeTool::draw(QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider&) const
{
    if (const auto* state = scratchAs<BrushToolState>(model)) {
        state->draw(painter);
    }
}

} // namespace drawing
