#include "Drawing/CanvasViewController.hpp"

#include "Drawing/BrushToolPropertiesViewController.hpp"
#include "Drawing/CanvasTransforms.hpp"
#include "Drawing/ColorToolPropertiesViewController.hpp"
#include "Drawing/DocumentEditing.hpp"
#include "Drawing/FillTool.hpp"
#include "Drawing/ModifyToolPropertiesViewController.hpp"
#include "Drawing/ShapeModifyTool.hpp"
#include "Drawing/ShapeToolPropertiesViewController.hpp"
#include "Drawing/ShapeTools.hpp"
#include "Drawing/StrokeTool.hpp"
#include "Drawing/TransformTool.hpp"
#include "Drawing/TransformToolPropertiesViewController.hpp"

#include <PersistentStore/PersistentStore.hpp>
#include <Worker/DrawingRenderingBuffers.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <platform/async/MainQueue.hpp>

#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace drawing {

namespace {

std::unique_ptr<Tool> makeTool(model::DrawingToolType type)
{
    using model::DrawingToolType;
    switch (type) {
    case DrawingToolType::brush:
        return std::make_unique<StrokeTool>(StrokeToolType::brush);
    case DrawingToolType::rectangle:
        return std::make_unique<RectangleTool>();
    case DrawingToolType::ellipse:
        return std::make_unique<EllipseTool>();
    case DrawingToolType::polygon:
        return std::make_unique<PolygonTool>();
    case DrawingToolType::flower:
        return std::make_unique<FlowerTool>();
    case DrawingToolType::fill:
        return std::make_unique<FillTool>();
    case DrawingToolType::eraser:
        return std::make_unique<StrokeTool>(StrokeToolType::eraser);
    case DrawingToolType::transform:
        return std::make_unique<TransformTool>();
    case DrawingToolType::modify:
        return std::make_unique<ShapeModifyTool>();
    case DrawingToolType::picker:
        break;
    }
    return nullptr;
}

void configureGpuView(metal_globals::RenderableMTKView& view)
{
    // Stacked on top so that what lies under it shows through its clear pixels.
    view.setAttribute(Qt::WA_AlwaysStackOnTop);
    view.setAttribute(Qt::WA_TransparentForMouseEvents);
    view.setSampleCount(4);
    view.setClearColor(platform::gpu::ClearColor { 0, 0, 0, 0 });
}

} // namespace

CanvasViewController::CanvasViewController(SharedDrawingLoadableMap drawingLoadableMap,
    std::map<model::DrawingToolType, DrawingToolButtonAnchors> toolButtonAnchorMap,
    const std::vector<platform::reactive::Observable<model::DrawingToolType>>& toggleToolPanelObservables,
    platform::ui::Button* colorButton, common::ColorSettingsProvider& colorSettingsProvider, bool isModal)
    : drawingLoadableMap_(std::move(drawingLoadableMap))
    , toolButtonAnchorMap_(std::move(toolButtonAnchorMap))
    , colorButton_(colorButton)
    , colorSettingsProvider_(colorSettingsProvider)
    , isModal_(isModal)
    , pendingViews_(std::make_unique<QWidget>())
{
    QWidget* root = pendingViews_.get();
    drawingView_ = new DrawingView(root);
    metalView_ = new metal_globals::RenderableMTKView(root);
    configureGpuView(*metalView_);
    metalView_->hide();
    overlayView_ = new OverlayView(root);
    overlayView_->setDrawingDelegate(this);

    panZoomGestureRecognizer_.setSingleTouchAllowed(false);
    panZoomGestureRecognizer_.setEnabled(true);
    longPressGestureRecognizer_.setDelaysTouchesBegan(true);
    longPressGestureRecognizer_.setEnabled(false);
    longPressGestureRecognizer_.requireToFail(&panZoomGestureRecognizer_);
    singleTapGestureRecognizer_.setDelaysTouchesBegan(true);
    singleTapGestureRecognizer_.setEnabled(false);
    singleTapGestureRecognizer_.requireToFail(&panZoomGestureRecognizer_);
    singleTapGestureRecognizer_.requireToFail(&longPressGestureRecognizer_);
    strokeGestureRecognizer_.setDelaysTouchesBegan(true);
    strokeGestureRecognizer_.setEnabled(false);
    strokeGestureRecognizer_.requireToFail(&panZoomGestureRecognizer_);

    for (const auto type : toolBarToolTypes()) {
        tools_.push_back(makeTool(type));
    }
    activeTool_ = tools_.front().get();

    using model::DrawingToolType;
    toolPropertiesViewControllerMap_[DrawingToolType::brush]
        = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::brush);
    toolPropertiesViewControllerMap_[DrawingToolType::polygon] = std::make_shared<PolygonToolPropertiesViewController>();
    toolPropertiesViewControllerMap_[DrawingToolType::flower] = std::make_shared<FlowerToolPropertiesViewController>();
    toolPropertiesViewControllerMap_[DrawingToolType::eraser]
        = std::make_shared<BrushToolPropertiesViewController>(StrokeToolType::eraser);
    toolPropertiesViewControllerMap_[DrawingToolType::transform]
        = std::make_shared<TransformToolPropertiesViewController>();
    toolPropertiesViewControllerMap_[DrawingToolType::modify] = std::make_shared<ModifyToolPropertiesViewController>();

    for (platform::ui::GestureRecognizer* recognizer : std::initializer_list<platform::ui::GestureRecognizer*> {
             &panZoomGestureRecognizer_, &strokeGestureRecognizer_, &singleTapGestureRecognizer_,
             &longPressGestureRecognizer_ }) {
        recognizer->attach(overlayView_);
    }
    for (const auto& toggles : toggleToolPanelObservables) {
        toggles
            .subscribe([weak = QPointer(this)](model::DrawingToolType type) {
                if (weak) {
                    weak->toggleToolPropertiesPanel(type);
                }
            })
            .disposed(disposeBag_);
    }
    root->installEventFilter(this);
}

CanvasViewController::~CanvasViewController()
{
    if (overlayView_) {
        overlayView_->setDrawingDelegate(nullptr);
    }
    displayLink_.reset();
    if (pendingViews_) {
        pendingViews_->removeEventFilter(this);
    }
}

std::unique_ptr<QWidget> CanvasViewController::loadView() { return std::move(pendingViews_); }

void CanvasViewController::viewDidLoad()
{
    drawingView_->setGeometry(view()->rect());
    metalView_->setGeometry(view()->rect());
    overlayView_->setGeometry(view()->rect());
    overlayView_->raise();
}

bool CanvasViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        const QRect bounds = view()->rect();
        drawingView_->setGeometry(bounds);
        metalView_->setGeometry(bounds);
        overlayView_->setGeometry(bounds);
        for (const auto& [id, ghost] : drawingUUIDToGhostViewMap_) {
            if (ghost) {
                ghost->setGeometry(bounds);
            }
        }
        for (const auto& ghost : unusedGhostViews_) {
            if (ghost) {
                ghost->setGeometry(bounds);
            }
        }
        // The first layout of a canvas that is not modal subscribes it.
        if (!isSubscribed_ && !isModal_ && store_) {
            isSubscribed_ = true;
            subscribe();
        } else if (isSubscribed_ && store_) {
            needsUpdateTransforms_ = true;
            render(store_->model(), std::nullopt);
        }
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void CanvasViewController::setStore(std::shared_ptr<DrawingStore> store)
{
    if (store_ || !store) {
        std::fputs("ERROR: SET STORE\n", stderr);
        std::abort();
    }
    store_ = std::move(store);
    for (const auto& [type, panel] : toolPropertiesViewControllerMap_) {
        panel->setStore(store_);
    }
    if (isModal_) {
        isSubscribed_ = true;
        subscribe();
    } else if (isViewLoaded() && view()->width() > 0) {
        isSubscribed_ = true;
        subscribe();
    }
}

void CanvasViewController::subscribe()
{
    store_->stateObservable()
        .subscribe([weak = QPointer(this)](const DrawingState& state) {
            if (weak) {
                weak->update(state.model, state.action);
            }
        })
        .disposed(disposeBag_);
}

EnabledRecognizers CanvasViewController::enabledToolRecognizers() const
{
    return { strokeGestureRecognizer_.isEnabled(), singleTapGestureRecognizer_.isEnabled(),
        longPressGestureRecognizer_.isEnabled() };
}

DrawingToolPropertiesViewController* CanvasViewController::toolPropertiesViewController(
    model::DrawingToolType type) const
{
    const auto found = toolPropertiesViewControllerMap_.find(type);
    return found == toolPropertiesViewControllerMap_.end() ? nullptr : found->second.get();
}

void CanvasViewController::ghostStep(const DrawingModel& model)
{
    if (model.hasScratch()) {
        hideGhosts();
    } else {
        updateGhosts(model.document);
    }
}

void CanvasViewController::update(const DrawingModel& model, DrawingAction action)
{
    const auto& document = model.document;
    const bool choosesTool = choosesActiveTool(action, document, activeTool_->toolType());
    if (choosesTool) {
        setActiveTool(document.selectedTool);
    }
    switch (action.value()) {
    case DrawingAction::initState:
        needsUpdateTransforms_ = true;
        render(model, action);
        ghostStep(model);
        return;
    case DrawingAction::undo:
        if (choosesTool) {
            showToolPropertiesPanelForSelectedTool(document);
        }
        needsUpdateTransforms_ = true;
        render(model, action);
        ghostStep(model);
        return;
    case DrawingAction::drawingAdded:
    case DrawingAction::drawingArranged:
    case DrawingAction::drawingDeleted:
        render(model, action);
        ghostStep(model);
        return;
    case DrawingAction::drawingSelected:
        if (!model.hasScratch()) {
            writeDocument(document);
        }
        render(model, action);
        ghostStep(model);
        return;
    case DrawingAction::drawingSettingsModified: {
        const auto* change = std::any_cast<DrawingSettingsChangeType>(&model.scratchState);
        if (change && *change == DrawingSettingsChangeType::ghostFrames) {
            updateGhosts(document);
        }
        return;
    }
    case DrawingAction::fillColorPicked:
        render(model, action);
        return;
    case DrawingAction::selectedToolModified:
        showToolPropertiesPanelForSelectedTool(document);
        render(model, action);
        return;
    case DrawingAction::viewCenterScale:
        needsUpdateTransforms_ = true;
        render(model, action);
        return;
    default:
        render(model, action);
        return;
    }
}

void CanvasViewController::writeDocument(const model::DrawingSequenceDocument& document)
{
    try {
        const auto map = drawingLoadableMap_;
        persistent_store::PersistentStore::shared().updateDrawingSequenceDocument(
            document, [map](const model::Drawing& drawing) { return makeDrawingStoreData(drawing, map.get()); },
            std::nullopt);
    } catch (const std::exception&) {
        // The frame strip's next committed selection or the editor's settled state writes again.
    }
}

void CanvasViewController::setActiveTool(model::DrawingToolType type)
{
    const auto position = toolBarPosition(type);
    if (!position || *position >= tools_.size()) {
        return;
    }
    activeTool_ = tools_[*position].get();
    panZoomGestureRecognizer_.setEnabled(true);
    const auto enabled = enabledRecognizers(*activeTool_);
    strokeGestureRecognizer_.setEnabled(enabled.stroke);
    singleTapGestureRecognizer_.setEnabled(enabled.singleTap);
    longPressGestureRecognizer_.setEnabled(enabled.longPress);
}

std::shared_ptr<worker::DrawingLoadable> CanvasViewController::loadable(const QUuid& drawingId) const
{
    const auto found = drawingLoadableMap_->find(drawingId);
    return found == drawingLoadableMap_->end() ? nullptr : found->second;
}

std::shared_ptr<worker::DrawingLoadable> CanvasViewController::loadedFrame(const QUuid& drawingId) const
{
    auto frame = loadable(drawingId);
    if (frame && frame->loadStatus() == model::LoadStatus::notLoaded) {
        try {
            frame->loadSync();
        } catch (const std::exception&) {
            // Drawn with whatever is loaded.
        }
    }
    return frame;
}

void CanvasViewController::render(const DrawingModel& model, std::optional<DrawingAction> action)
{
    const auto& document = model.document;
    if (needsUpdateTransforms_) {
        needsUpdateTransforms_ = false;
        const QSize size = isViewLoaded() ? view()->size() : QSize();
        transforms_ = canvasViewTransforms(QSizeF(size), document.viewCenter, document.viewScale);
        rerenderGhosts(document);
    }
    using Case = DrawingAction::Case;
    const Case value = action ? action->value() : Case::initState;
    switch (value) {
    case Case::initState:
    case Case::undo:
    case Case::drawingAdded:
    case Case::drawingDeleted:
    case Case::elementAddedOrRemoved:
    case Case::elementSelectionModified:
    case Case::selectedElementsArranged:
    case Case::viewCenterScale:
        drawingView_->update(document, DrawingViewUpdateMode::all, transforms_.canvasToView);
        break;
    case Case::fillColorModified:
    case Case::fillColorPicked:
    case Case::selectedElementsModified:
    case Case::toolParameterModified:
        syncColorChooser(document);
        drawingView_->update(document, DrawingViewUpdateMode::selection, transforms_.canvasToView);
        break;
    case Case::drawingSelected:
        if (model.hasScratch()) {
            showSelectedFrameOnMetalView(&document);
            drawingView_->update(document, DrawingViewUpdateMode::clear, transforms_.canvasToView);
        } else {
            platform::async::MainQueue::async([weak = QPointer(this)] {
                if (weak) {
                    weak->showSelectedFrameOnMetalView(nullptr);
                }
            });
            drawingView_->update(document, DrawingViewUpdateMode::all, transforms_.canvasToView);
        }
        break;
    default:
        break;
    }
    overlayView_->update();
}

void CanvasViewController::showSelectedFrameOnMetalView(const model::DrawingSequenceDocument* document)
{
    const auto& drawings = document ? document->drawingSequence.drawings : std::vector<model::Drawing>();
    const std::int64_t index = document ? document->selectedDrawingIndex : -1;
    std::shared_ptr<worker::DrawingLoadable> frame;
    if (index >= 0 && index < static_cast<std::int64_t>(drawings.size())) {
        frame = loadedFrame(drawings[static_cast<std::size_t>(index)].id);
    }
    if (!frame) {
        metalView_->renderer = nullptr;
        metalView_->hide();
        metalView_->draw();
        return;
    }
    auto renderer = worker::makeDrawingRenderer(frame, transforms_.canvasToViewToRenderer, 1.0F);
    metalView_->renderer = renderer ? renderer : metal_globals::MetalRenderer::empty();
    metalView_->show();
    metalView_->draw();
}

void CanvasViewController::draw(QWidget& view, QPainter& painter)
{
    if (&view != overlayView_.data() || !store_) {
        return;
    }
    const auto model = store_->model();
    if (drawToolBlock_) {
        drawToolBlock_(painter, model, *this);
    } else {
        activeTool_->draw(painter, model, *this);
    }
}

const std::vector<platform::reactive::Observable<DrawingReducer>>& CanvasViewController::stateObservables()
{
    if (stateObservables_) {
        return *stateObservables_;
    }
    using platform::reactive::Observable;
    using platform::ui::GestureState;
    std::vector<Observable<DrawingReducer>> panels;
    for (const auto& [type, panel] : toolPropertiesViewControllerMap_) {
        const auto streams = panel->stateObservables();
        panels.insert(panels.end(), streams.begin(), streams.end());
    }
    const QPointer<CanvasViewController> weak(this);
    std::vector<Observable<DrawingReducer>> streams;
    streams.push_back(Observable<DrawingReducer>::merge(std::move(panels)));
    streams.push_back(panZoomGestureRecognizer_.actions().map([weak](GestureState state) {
        if (!weak) {
            return noChangeReducer();
        }
        const auto& recognizer = weak->panZoomGestureRecognizer_;
        const CanvasTransforms snapshot(*weak);
        return panZoomReducer(state, recognizer.location(weak->overlayView_), recognizer.scale(), snapshot);
    }));
    streams.push_back(strokeGestureRecognizer_.actions().map([weak](GestureState) {
        if (!weak) {
            return noChangeReducer();
        }
        const auto handler = weak->activeTool_->handleStrokeGesture();
        return handler ? handler(weak->strokeGestureRecognizer_, *weak) : noChangeReducer();
    }));
    streams.push_back(singleTapGestureRecognizer_.actions().map([weak](GestureState) {
        if (!weak) {
            return noChangeReducer();
        }
        const auto handler = weak->activeTool_->handleSingleTapGesture();
        return handler ? handler(weak->singleTapGestureRecognizer_, *weak) : noChangeReducer();
    }));
    streams.push_back(longPressGestureRecognizer_.actions().map([weak](GestureState) {
        if (!weak) {
            return noChangeReducer();
        }
        const auto handler = weak->activeTool_->handleLongPressGesture();
        return handler ? handler(weak->longPressGestureRecognizer_, *weak) : noChangeReducer();
    }));
    if (colorButton_) {
        streams.push_back(colorButton_->clicks().flatMap([weak](platform::reactive::Unit) {
            if (!weak) {
                return Observable<DrawingReducer>::empty();
            }
            if (dynamic_cast<ColorToolPropertiesViewController*>(DrawingToolPropertiesViewController::current())) {
                DrawingToolPropertiesViewController::current()->hide();
                return Observable<DrawingReducer>::empty();
            }
            return weak->colorButtonObservable();
        }));
        colorPickerGestureRecognizer_.setDelaysTouchesBegan(true);
        colorPickerGestureRecognizer_.attach(colorButton_);
        streams.push_back(colorPickerGestureRecognizer_.actions().map([weak](GestureState state) {
            return weak ? weak->colorPickerReducer(state) : noChangeReducer();
        }));
    }
    stateObservables_ = std::move(streams);
    return *stateObservables_;
}

} // namespace drawing
