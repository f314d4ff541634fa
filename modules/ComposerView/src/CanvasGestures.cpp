#include <ComposerView/ComposerCanvasViewManager.hpp>

#include <Camera/Camera.hpp>
#include <Model/CompositionViewBounds.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerGeometry.hpp>

#include <algorithm>
#include <cmath>

namespace composer_view {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using platform::reactive::Observable;
using platform::ui::GestureState;

namespace {

// The scratch state of a pan or pinch of the view.
struct PanZoomToolState {
    explicit PanZoomToolState(model::CompositionDocument document)
        : document(std::move(document))
    {
    }

    model::CompositionDocument document;
    ComposerStateMutation lastMutation = ComposerStateMutation::viewCenterScale;
    QPointF startViewPoint;
    QPointF startCanvasPoint;
    QPointF startViewCenter;
    double startViewScale = 1;
    QPointF viewOffset;
    double renderScale = 1;
    bool isMirrored = false;
};

std::optional<ComposerState> noState()
{
    return std::nullopt;
}

// The gesture's document with the view scaled by the pinch and centred so that the start point stays under the
// gesture's location. View points are canvas points times the fit factor (renderScale) and the view scale.
model::CompositionDocument zoomed(const PanZoomToolState& tool, double pinch, QPointF location)
{
    // The zoom keeps to the views a project reopens with. Out of them a wheel's notches, which multiply without end,
    // take the scale to 0 and the centre below, which divides by it, to infinity.
    using Bounds = model::CompositionViewBounds;
    const double pinched = pinch * tool.startViewScale;
    const double scale
        = std::isnan(pinched) ? tool.startViewScale : std::clamp(pinched, Bounds::smallestScale, Bounds::largestScale);
    const double k = 1 / (scale * tool.renderScale);
    model::CompositionDocument document = tool.document;
    document.viewScale = scale;
    document.viewCenter
        = QPointF(tool.startCanvasPoint.x() - (location.x() - tool.viewOffset.x()) * (tool.isMirrored ? -k : k),
            tool.startCanvasPoint.y() - (location.y() - tool.viewOffset.y()) * k);
    return document;
}

} // namespace

const std::vector<ComposerCanvasViewManager::ActionStream>& ComposerCanvasViewManager::stateObservables()
{
    if (stateObservables_) {
        return *stateObservables_;
    }
    stateObservables_.emplace();
    CanvasViewController* canvas = canvasViewController_.data();
    if (canvas == nullptr) {
        return *stateObservables_;
    }
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    // The state comes with the action: the recognizer may already be back to possible when it is delivered.
    const auto orNoChange = [weakSelf](auto make) {
        return [weakSelf, make](GestureState state) {
            const auto self = weakSelf.lock();
            return self && self->viewModel_ ? make(*self, state) : composer_view_model::noChange();
        };
    };
    stateObservables_->push_back(canvas->panzoomGestureRecognizer.actions().map(
        orNoChange([](ComposerCanvasViewManager& self, GestureState state) { return self.panZoomAction(state); })));
    stateObservables_->push_back(
        canvas->touchGestureRecognizer.actions()
            .filter([weakSelf](GestureState state) {
                const auto self = weakSelf.lock();
                return self && self->isTouchAllowed(state);
            })
            .flatMap([weakSelf](GestureState) {
                const auto self = weakSelf.lock();
                std::vector<CanvasTouch> touches = self ? self->canvasTouches() : std::vector<CanvasTouch> {};
                return Observable<CanvasTouch>::create([touches](auto observer) {
                    for (const CanvasTouch& touch : touches) {
                        observer.onNext(touch);
                    }
                    observer.onCompleted();
                    return platform::reactive::Disposable::empty();
                });
            })
            .map([weakSelf](const CanvasTouch& touch) {
                const auto self = weakSelf.lock();
                if (!self || !self->viewModel_) {
                    return composer_view_model::noChange();
                }
                return self->settings_ ? ComposerTransformTool::transformToolAction(touch, *self->settings_)
                                       : ComposerTransformTool::transformToolAction(touch);
            }));
    stateObservables_->push_back(canvas->doubleTapGestureRecognizer.actions().map(
        orNoChange([](ComposerCanvasViewManager& self, GestureState state) { return self.resetMotionAction(state); })));
    stateObservables_->push_back(canvas->singleTapGestureRecognizer.actions().map(
        orNoChange([](ComposerCanvasViewManager& self, GestureState) { return self.selectionAction(); })));
    return *stateObservables_;
}

ComposerStateAction ComposerCanvasViewManager::panZoomAction(GestureState recognizerState)
{
    CanvasViewController* canvas = canvasViewController_.data();
    const model::CompositionDocument current = viewModel_->document();
    const bool mirrored
        = worker::containsCameraElement(current.composition) && current.cameraPosition == model::CameraPosition::front;
    const QPointF location = canvas->panzoomGestureRecognizer.location(canvas->view());
    const double pinch = canvas->panzoomGestureRecognizer.scale();
    const QTransform viewToCanvas = viewToCanvasTransform_;
    const QTransform canvasToView = canvasToViewTransform_;
    const double renderScale = fitFactor_;
    switch (recognizerState) {
    case GestureState::began:
        return { [=](const ComposerState& state) {
            PanZoomToolState tool(state.document);
            tool.startViewPoint = location;
            tool.renderScale = renderScale;
            tool.isMirrored = mirrored;
            tool.startCanvasPoint = viewToCanvas.map(location);
            tool.startViewCenter = state.document.viewCenter;
            tool.startViewScale = state.document.viewScale;
            tool.viewOffset = canvasToView.map(tool.startViewCenter);
            if (pinch == 1) {
                return std::optional(
                    ComposerState { state.document, ComposerStateMutation::provisional, tool, state.toolState });
            }
            // A wheel notch begins with its whole factor: the view zooms at once.
            model::CompositionDocument document = zoomed(tool, pinch, location);
            tool.document = document;
            return std::optional(ComposerState { document, ComposerStateMutation::provisional, tool, state.toolState });
        } };
    case GestureState::changed:
        return { [=](const ComposerState& state) {
            const auto* carried = std::any_cast<PanZoomToolState>(&state.scratchState);
            if (carried == nullptr) {
                return noState();
            }
            PanZoomToolState tool = *carried;
            model::CompositionDocument document = zoomed(tool, pinch, location);
            tool.document = document;
            return std::optional(ComposerState { document, tool.lastMutation, tool, state.toolState });
        } };
    case GestureState::ended:
        return { [](const ComposerState& state) {
            const auto* carried = std::any_cast<PanZoomToolState>(&state.scratchState);
            if (carried == nullptr) {
                return noState();
            }
            return std::optional(ComposerState { state.document, carried->lastMutation, {}, state.toolState });
        } };
    case GestureState::cancelled:
        return { [](const ComposerState& state) {
            return std::optional(
                ComposerState { state.document, ComposerStateMutation::provisional, {}, state.toolState });
        } };
    default:
        return composer_view_model::noChange();
    }
}

bool ComposerCanvasViewManager::isTouchAllowed(GestureState recognizerState) const
{
    CanvasViewController* canvas = canvasViewController_.data();
    if (!projectLockManager || canvas == nullptr) {
        return false;
    }
    if (recognizerState == GestureState::began) {
        return !projectLockManager->alertIfLocked();
    }
    return !projectLockManager->locked();
}

std::vector<CanvasTouch> ComposerCanvasViewManager::canvasTouches()
{
    CanvasViewController* canvas = canvasViewController_.data();
    std::vector<CanvasTouch> touches;
    if (canvas == nullptr) {
        return touches;
    }
    const std::shared_ptr<const common::CanvasTransformProvider> provider = shared_from_this();
    for (TouchEvent& event : canvas->touchGestureRecognizer.takeTouchEvents()) {
        touches.push_back(CanvasTouch { std::move(event.locations), event.timestamp, event.touchSetChanged,
            event.gesture, event.stylusTouch, provider });
    }
    return touches;
}

ComposerStateAction ComposerCanvasViewManager::resetMotionAction(GestureState recognizerState)
{
    if (recognizerState != GestureState::ended) {
        return composer_view_model::noChange();
    }
    return { [](const ComposerState& state) {
        auto document = worker::resettingSelectedRenderingModel(state.document);
        if (!document) {
            return noState();
        }
        return std::optional(ComposerState { *document, ComposerStateMutation::renderingModelEnded, {}, {} });
    } };
}

ComposerStateAction ComposerCanvasViewManager::selectionAction()
{
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    const QPointF location = canvasViewController_->singleTapGestureRecognizer.location(canvasViewController_->view());
    return { [weakSelf, location](const ComposerState& state) {
        const auto self = weakSelf.lock();
        if (!self || !self->canvasViewController_) {
            return noState();
        }
        const model::CompositionDocument& document = state.document;
        const std::int64_t t = document.playheadTick;
        const auto& selected = document.selectedComposedElement;
        const std::vector<model::ComposedElement> layers = worker::composedElementsAt(document.composition, t);
        const QPointF p = self->viewToCanvasTransform_.map(location);
        if (self->setCameraPointOfInterest(selected, t, true, p)) {
            return noState();
        }
        std::optional<std::size_t> selectedIndex;
        for (std::size_t i = 0; selected && i < layers.size(); ++i) {
            if (layers[i].id == selected->id) {
                selectedIndex = i;
            }
        }
        std::optional<std::size_t> firstHit;
        std::optional<std::size_t> next;
        for (std::size_t j = 0; j < layers.size(); ++j) {
            const std::size_t index = layers.size() - 1 - j;
            const model::ComposedElement& layer = layers[index];
            if (!worker::containsPoint(layer, p, static_cast<double>(t - layer.startTick))) {
                continue;
            }
            if (!firstHit) {
                firstHit = index;
            }
            if (selectedIndex && index < *selectedIndex) {
                next = index;
                break;
            }
        }
        const double now = self->mediaTime();
        const double elapsed = now - self->lastTapTime_;
        self->lastTapTime_ = now;
        const auto differs
            = [&](const std::optional<std::size_t>& hit) { return !hit || !selected || !(layers[*hit] == *selected); };
        std::optional<std::size_t> candidate = next;
        if (elapsed >= tapCycleInterval && differs(firstHit)) {
            candidate = firstHit;
        } else if (!next) {
            candidate = firstHit;
        }
        if (!candidate || !differs(candidate)) {
            return noState();
        }
        return std::optional(ComposerState { worker::selectingComposedElement(document, layers[*candidate].id),
            ComposerStateMutation::composedElementSelected, {}, {} });
    } };
}

bool ComposerCanvasViewManager::isLongPressAllowed(const QPointF& location) const
{
    if (!viewModel_) {
        return false;
    }
    const model::CompositionDocument document = viewModel_->document();
    const auto& layer = document.selectedComposedElement;
    if (!layer || !layer->element.isCameraElement()) {
        return false;
    }
    const auto box = worker::transformedBox(*layer, static_cast<double>(document.playheadTick - layer->startTick));
    if (!box) {
        return false;
    }
    const QPointF anchor = canvasToViewTransform_.map(box->anchor);
    return std::hypot(location.x() - anchor.x(), location.y() - anchor.y()) > anchorClearance;
}

void ComposerCanvasViewManager::lockFocusAndExposure(const QPointF& location)
{
    if (!viewModel_) {
        return;
    }
    const model::CompositionDocument document = viewModel_->document();
    if (!document.selectedComposedElement) {
        return;
    }
    const QPointF point = viewToCanvasTransform_.map(location);
    if (setCameraPointOfInterest(document.selectedComposedElement, document.playheadTick, false, point)) {
        cameraDevice().isAutoFocusAndExposureLocked.accept(true);
    }
}

bool ComposerCanvasViewManager::setCameraPointOfInterest(
    const std::optional<model::ComposedElement>& element, std::int64_t tick, bool continuous, QPointF canvasPoint)
{
    if (!element || !element->element.isCameraElement()) {
        return false;
    }
    const double r = static_cast<double>(tick - element->startTick);
    if (!worker::containsPoint(*element, canvasPoint, r)) {
        return false;
    }
    if (continuous) {
        cameraDevice().isAutoFocusAndExposureLocked.accept(false);
    }
    const QPointF local = element->renderingModel->transform(r).inverted().map(canvasPoint);
    const QSizeF size = worker::elementBounds(element->element).value_or(QRectF()).size();
    const QPointF point(
        std::clamp(local.x() / size.width() + 0.5, 0.0, 1.0), std::clamp(local.y() / size.height() + 0.5, 0.0, 1.0));
    cameraDevice().setPointOfInterest(continuous, point);
    return true;
}

} // namespace composer_view
