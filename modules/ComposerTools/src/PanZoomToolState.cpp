#include <ComposerTools/PanZoomToolState.hpp>

namespace composer_tools {

using platform::ui::GestureState;

ControllerMutation panZoomReducer(platform::ui::GestureState state, QPointF location, double scale,
    const CanvasTransforms& transforms, bool isMirrored)
{
    switch (state) {
    case GestureState::began:
        return [location, transforms, isMirrored](const ControllerModel& model) {
            const ControllerDocument& document = model.document;
            PanZoomToolState pinch { document, transforms.renderScale, isMirrored, location,
                transforms.viewToCanvasTransform.map(location), document.viewCenter, document.viewScale,
                transforms.canvasToViewTransform.map(document.viewCenter) };
            return std::optional(
                ControllerState { ControllerModel { document, std::move(pinch) }, ControllerAction::viewCenterScale() });
        };
    case GestureState::changed:
        return [location, scale](const ControllerModel& model) -> std::optional<ControllerState> {
            const auto* pinch = std::any_cast<PanZoomToolState>(&model.scratch);
            if (pinch == nullptr) {
                return std::nullopt;
            }
            const double k = 1 / (scale * pinch->startViewScale * pinch->renderScale);
            ControllerDocument document = pinch->document;
            document.viewScale = scale * pinch->startViewScale;
            document.viewCenter
                = QPointF(pinch->startCanvasPoint.x() - (location.x() - pinch->viewOffset.x()) * (pinch->isMirrored ? -k : k),
                    pinch->startCanvasPoint.y() - (location.y() - pinch->viewOffset.y()) * k);
            return ControllerState { ControllerModel { std::move(document), model.scratch },
                ControllerAction::viewCenterScale() };
        };
    case GestureState::ended:
    case GestureState::cancelled:
        return [](const ControllerModel& model) {
            return std::optional(ControllerState { ControllerModel { model.document, {} },
                ControllerAction::viewCenterScale() });
        };
    default:
        return [](const ControllerModel&) -> std::optional<ControllerState> { return std::nullopt; };
    }
}

} // namespace composer_tools
