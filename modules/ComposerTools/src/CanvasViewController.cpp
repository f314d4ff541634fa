#include <ComposerTools/CanvasViewController.hpp>

#include <ComposerTools/PanZoomToolState.hpp>

#include "PrintedError.hpp"

#include <Camera/Camera.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>
#include <Worker/ContentTick.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/async/MainQueue.hpp>

#include <QEvent>
#include <QGridLayout>


namespace composer_tools {

CanvasViewController::CanvasViewController(std::shared_ptr<GlobalRendererObj> globalRenderer)
    : globalRenderer_(std::move(globalRenderer))
{
    panzoomGestureRecognizer_.setSingleTouchAllowed(false);
}

CanvasViewController::~CanvasViewController() = default;

metal_globals::RenderableMTKView* CanvasViewController::metalView()
{
    view();
    return metalView_;
}

OverlayView* CanvasViewController::overlayView()
{
    view();
    return overlayView_;
}

void CanvasViewController::viewDidLoad()
{
    QWidget* root = view();
    auto* layout = new QGridLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    metalView_ = new metal_globals::RenderableMTKView(root);
    metalView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    metalView_->setSampleCount(4);
    metalView_->setClearColor({ 0, 0, 0, 0 });
    // The tools draw on a widget over the whole view, which a composition through the parent would repaint with
    // every frame.
    metalView_->setComposedThroughParent(false);
    overlayView_ = new OverlayView(root);
    layout->addWidget(metalView_, 0, 0);
    layout->addWidget(overlayView_, 0, 0);
    // The provider lives as long as this screen; the overlay only borrows it.
    overlayView_->transformProvider
        = std::shared_ptr<const ViewToImageTransformProvider>(shared_from_this(), this);
    panzoomGestureRecognizer_.attach(overlayView_);
    root->installEventFilter(this);
}

const std::vector<ControllerMutationStream>& CanvasViewController::stateObservables()
{
    if (!stateObservables_) {
        auto* recognizer = &panzoomGestureRecognizer_;
        const std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
        stateObservables_ = std::vector { recognizer->actions().map(
            [weak, recognizer, this](platform::ui::GestureState state) -> ControllerMutation {
                if (weak.expired()) {
                    return [](const ControllerModel&) -> std::optional<ControllerState> { return std::nullopt; };
                }
                const QPointF location = recognizer->location(overlayView());
                ControllerMutation reducer
                    = panZoomReducer(state, location, recognizer->scale(), transforms_, isMirrored_);
                if (state != platform::ui::GestureState::began || recognizer->scale() == 1) {
                    return reducer;
                }
                // A wheel notch begins a pinch already zoomed by its factor: begin, then change at once.
                ControllerMutation change = panZoomReducer(
                    platform::ui::GestureState::changed, location, recognizer->scale(), transforms_, isMirrored_);
                return [reducer, change](const ControllerModel& model) {
                    const auto began = reducer(model);
                    const auto changed = began ? change(began->model) : std::nullopt;
                    return changed ? changed : began;
                };
            }) };
    }
    return *stateObservables_;
}

void CanvasViewController::setStore(std::shared_ptr<ControllerStore> store)
{
    store_ = std::move(store);
    if (!store_) {
        return;
    }
    store_->stateObservable()
        .subscribe([weak = weak_from_this(), this](const ControllerState& state) {
            if (!weak.expired()) {
                handle(state);
            }
        })
        .disposed(disposeBag_);
}

void CanvasViewController::updateTransforms(const ControllerDocument& document)
{
    transforms_ = computeCanvasTransforms(document, view()->size(), isMirrored_, canvasToImageTransform_);
}

void CanvasViewController::renderLayer(const ControllerDocument& document)
{
    worker::FrameRequest request;
    request.parentTransform = transforms_.canvasToViewToRendererTransform;
    request.options = rendererOptions;
    request.pictureTexture = rendererOptions.cameraTexture;
    request.segmentationTexture = rendererOptions.cameraSegmentationTexture;
    metalView()->renderer
        = worker::makeLayerRenderer(document.composedElement, request, static_cast<double>(document.playheadTick));
    if (!isCameraElement_) {
        metalView_->draw();
    }
}

void CanvasViewController::refreshOverlayView()
{
    if (overlayView()->drawingDelegate) {
        overlayView_->update();
    }
}

void CanvasViewController::installInsetView(InsetView& inset)
{
    if (QWidget* widget = inset.insetWidget()) {
        widget->setParent(view());
        widget->show();
        widget->raise();
    }
    inset.setControllerStore(store_);
}

void CanvasViewController::addGestureRecognizers(const std::vector<platform::ui::GestureRecognizer*>& recognizers)
{
    for (platform::ui::GestureRecognizer* recognizer : recognizers) {
        recognizer->requireToFail(&panzoomGestureRecognizer_);
        recognizer->attach(overlayView());
    }
}

void CanvasViewController::removeGestureRecognizers(const std::vector<platform::ui::GestureRecognizer*>& recognizers)
{
    for (platform::ui::GestureRecognizer* recognizer : recognizers) {
        recognizer->detach();
    }
}

void CanvasViewController::handle(const ControllerState& state)
{
    const ControllerDocument& document = state.model.document;
    const ControllerAction& action = state.action;
    switch (action.kind()) {
    case ControllerAction::Kind::initState:
        handleInitState(document);
        [[fallthrough]];
    case ControllerAction::Kind::viewCenterScale:
        updateTransforms(document);
        renderLayer(document);
        overlayView()->update();
        return;
    case ControllerAction::Kind::composedElementUpdated:
        if (action.refreshType().contains(ComposedElementToolRefreshType::render)) {
            renderLayer(document);
        }
        if (action.refreshType().contains(ComposedElementToolRefreshType::overlay)) {
            overlayView()->update();
        }
        return;
    case ControllerAction::Kind::timelineScrolled:
        if (action.didEnd()) {
            endGlobalRender(document);
        } else {
            beginGlobalRender(document);
        }
        return;
    }
}

void CanvasViewController::handleInitState(const ControllerDocument& document)
{
    canvasToImageTransform_ = composer_tools::canvasToImageTransform(document.composedElement);
    if (!document.composedElement.element.isCameraElement()) {
        return;
    }
    isCameraElement_ = true;
    auto& camera = camera::Camera::shared();
    isMirrored_ = camera.activeCaptureDevicePosition() == model::CaptureDevicePosition::front;
    camera.attachRenderableView(metalView());
}

void CanvasViewController::beginGlobalRender(const ControllerDocument& document)
{
    overlayView()->hide();
    if (!isGlobalRender_) {
        isGlobalRender_ = true;
        if (globalRenderer_) {
            globalRenderer_->attach(document.composedElement, metalView());
        }
    }
    if (globalRenderer_) {
        globalRenderer_->render(document.playheadTick);
    }
}

void CanvasViewController::endGlobalRender(const ControllerDocument& document)
{
    if (globalRenderer_) {
        globalRenderer_->detach();
    }
    isGlobalRender_ = false;
    overlayView()->show();
    const model::ComposedElement& layer = document.composedElement;
    auto* seekable = dynamic_cast<model::Seekable*>(layer.worker.get());
    const auto content = worker::contentTick(layer, static_cast<double>(document.playheadTick));
    if (seekable == nullptr || !content) {
        renderLayer(document);
        return;
    }
    seekable->seekAsync(*content, 0)
        .then([weak = weak_from_this(), this, document] {
            if (!weak.expired()) {
                renderLayer(document);
            }
        })
        .catchError([](const std::exception_ptr& error) { printError(error); });
}

bool CanvasViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize && store_) {
        const ControllerDocument document = store_->model().document;
        updateTransforms(document);
        refreshOverlayView();
        if (!isGlobalRender_) {
            renderLayer(document);
        }
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

} // namespace composer_tools
