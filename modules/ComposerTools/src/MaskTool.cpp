#include <ComposerTools/MaskTool.hpp>

#include <ComposerTools/CanvasViewController.hpp>
#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/MaskBrushTool.hpp>
#include <ComposerTools/MaskBufferSize.hpp>
#include <ComposerTools/MaskShapeTool.hpp>
#include <ComposerTools/MaskWandTool.hpp>
#include <ComposerTools/ToolUndoReducer.hpp>

#include "PrintedError.hpp"

#include <Common/StrokeGestureRecognizer.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/ToolDocumentEdits.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include <iostream>

namespace composer_tools {

namespace {

using model::MaskToolType;
using platform::reactive::Observable;
using platform::ui::GestureState;

int maxTextureSide()
{
    // Without a GUI there is no GPU; the buffers then only ever hold CPU pixels.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return 16384;
    }
    return metal_globals::MetalGlobals::shared().device()->maxTextureSize();
}

std::optional<QUuid> imageElementId(const model::ComposedElement& composedElement)
{
    if (const auto* image = composedElement.element.imageElement()) {
        return image->id();
    }
    return std::nullopt;
}

ComposedElementToolEdit maskEdit(std::shared_ptr<model::MaskLoadable> maskLoadable)
{
    ComposedElementMutator mutator = [maskLoadable = std::move(maskLoadable)](const model::ComposedElement& layer) {
        model::ComposedElement edited = layer;
        edited.maskLoadable = maskLoadable;
        return edited;
    };
    return { std::move(mutator), { ComposedElementToolRefreshType::render, ComposedElementToolRefreshType::overlay } };
}

// After undo or redo: the buffers reloaded from the state's files, and the layer showing "CURR".
Observable<ComposedElementToolEdit> reloadedMaskEdits(const MaskToolState& toolState, const QUuid& layerId)
{
    return Observable<ComposedElementToolEdit>::create(
        [toolState, layerId](platform::reactive::Observer<ComposedElementToolEdit> observer) {
            toolState.currMaskBufferState.synchronizeBuffer();
            toolState.prevMaskBufferState.synchronizeBuffer();
            toolState.workMaskBufferState.synchronizeBuffer();
            const auto& curr = toolState.currMaskBufferState.maskBuffer;
            if (!curr || !curr->url()) {
                platform::async::mainQueue().async([observer] {
                    observer.onNext(maskEdit(nullptr));
                    observer.onCompleted();
                });
                return platform::reactive::Disposable::empty();
            }
            auto loadable = model::MaskLoadable::create(*curr->url(), layerId, curr->size(), curr->texture());
            platform::async::mainQueue().async([observer, loadable] {
                loadable->load(false)
                    .then([observer, loadable](const model::LoadResult&) {
                        observer.onNext(maskEdit(loadable));
                        observer.onCompleted();
                    })
                    .catchError([observer](const std::exception_ptr& error) {
                        printError(error);
                        observer.onCompleted();
                    });
            });
            return platform::reactive::Disposable::empty();
        });
}

} // namespace

MaskModel initialMaskModel(const model::ComposedElement& composedElement,
    std::shared_ptr<model::MaskToolMaskBuffer> curr, std::shared_ptr<model::MaskToolMaskBuffer> prev,
    std::shared_ptr<model::MaskToolMaskBuffer> work)
{
    const bool hasMaskDocument = composedElement.toolDocument && composedElement.toolDocument->maskDocument;
    std::optional<QUrl> maskURL;
    if (composedElement.maskLoadable) {
        maskURL = composedElement.maskLoadable->url();
    }
    MaskModel model;
    model.state.document
        = hasMaskDocument ? *composedElement.toolDocument->maskDocument : worker::defaultMaskDocument();
    model.state.toolState = MaskToolState { std::nullopt, std::nullopt, MaskBufferState { std::move(curr), maskURL },
        MaskBufferState { std::move(prev), std::nullopt }, MaskBufferState { std::move(work), maskURL } };
    model.state.maskLoadable = composedElement.maskLoadable;
    return model;
}

MaskTool::MaskTool(const model::ComposedElement& composedElement, CanvasViewController& canvas, MaskToolServices services)
    : tap_(std::make_unique<platform::ui::TapGestureRecognizer>())
    , stroke_(std::make_unique<common::StrokeGestureRecognizer>())
    , undoStack_(common::UndoStack<MaskUndoableModel>::create(100))
    , overlayViewRefresher_(&canvas)
    , composedElementId_(composedElement.id)
    , observable_(Observable<ComposedElementToolEdit>::empty())
{
    const QUuid layerId = composedElement.id;
    std::shared_ptr<model::MaskToolMaskBuffer> curr;
    std::shared_ptr<model::MaskToolMaskBuffer> prev;
    std::shared_ptr<model::MaskToolMaskBuffer> work;
    std::shared_ptr<model::MaskToolImageBuffer> image;
    const auto bounds = worker::elementBounds(composedElement.element);
    if (const auto size = maskBufferSize(bounds ? bounds->size() : QSizeF(), maxTextureSide())) {
        curr = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("CURR"), QSizeF(*size), false);
        prev = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("PREV"), QSizeF(*size), false);
        work = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("WORK"), QSizeF(*size), true);
        image = std::make_shared<model::MaskToolImageBuffer>(composedElement, QSizeF(*size));
    }
    const bool isCameraElement = composedElement.element.isCameraElement();

    maskSubtools_ = { MaskWandTool::make(image, layerId, services.wandFillQueue),
        std::make_shared<MaskBrushTool>(MaskToolType::erase, layerId, isCameraElement),
        std::make_shared<MaskShapeTool>(MaskToolType::rectangle, layerId),
        std::make_shared<MaskShapeTool>(MaskToolType::ellipse, layerId),
        std::make_shared<MaskBrushTool>(MaskToolType::paint, layerId, isCameraElement) };
    toolViewController_ = std::make_shared<MaskToolViewController>(
        maskSubtools_, layerId, imageElementId(composedElement), std::move(services.segmentation));

    tap_->setNumberOfTapsRequired(1);
    tap_->setDelaysTouchesBegan(true);
    stroke_->setDelaysTouchesBegan(true);

    std::vector<Observable<MaskMutation>> mutations = toolViewController_->stateObservables();
    for (const auto& subtool : maskSubtools_) {
        const auto observables = subtool->stateObservables();
        mutations.insert(mutations.end(), observables.begin(), observables.end());
    }
    // The store lives shorter than the members these reach (it is declared last).
    platform::ui::TapGestureRecognizer* tap = tap_.get();
    mutations.push_back(tap_->actions()
                            .filter([](GestureState state) { return state == GestureState::ended; })
                            .flatMap([this, tap](GestureState) {
                                MaskSubtool* subtool = activeSubtool();
                                if (overlayViewRefresher_.isNull() || subtool == nullptr) {
                                    return Observable<MaskMutation>::empty();
                                }
                                auto mutation = subtool->tapMutator(*tap, *overlayViewRefresher_);
                                return mutation ? Observable<MaskMutation>::just(std::move(*mutation))
                                                : Observable<MaskMutation>::empty();
                            }));
    common::StrokeGestureRecognizer* stroke = stroke_.get();
    mutations.push_back(stroke_->actions().flatMap([this, stroke](GestureState) {
        MaskSubtool* subtool = activeSubtool();
        if (overlayViewRefresher_.isNull() || subtool == nullptr) {
            return Observable<MaskMutation>::empty();
        }
        auto mutation = subtool->strokeMutator(*stroke, *overlayViewRefresher_, *overlayViewRefresher_);
        return mutation ? Observable<MaskMutation>::just(std::move(*mutation)) : Observable<MaskMutation>::empty();
    }));
    mutations.push_back(undoSubject_.asObservable().map([undoStack = undoStack_](ComposedElementToolUndoOperation op) {
        return MaskMutation(toolUndoReducer<MaskModel, MaskAction>(undoStack, op, MaskAction::undo()));
    }));

    store_ = std::make_shared<MaskStore>(chromaStoreLabel, initialMaskModel(composedElement, curr, prev, work),
        MaskAction::initState(), std::move(mutations), undoStack_);
    observable_ = store_->stateObservable()
                      .asObservable()
                      .filter([](const MaskStoreState& state) {
                          const auto kind = state.action.kind();
                          return kind == MaskAction::Kind::maskAndParameter || kind == MaskAction::Kind::undo
                              || kind == MaskAction::Kind::mask;
                      })
                      .flatMap([layerId](const MaskStoreState& state) {
                          if (state.action.kind() == MaskAction::Kind::undo) {
                              return reloadedMaskEdits(state.model.state.toolState, layerId);
                          }
                          return Observable<ComposedElementToolEdit>::just(maskEdit(state.model.state.maskLoadable));
                      })
                      .share();
    for (const auto& subtool : maskSubtools_) {
        subtool->setStore(store_);
    }
    toolViewController_->setStore(store_);
    store_->stateObservable().subscribe([this](const MaskStoreState& state) { handleState(state); }).disposed(disposeBag_);
}

MaskTool::~MaskTool() = default;

QIcon MaskTool::buttonImage() const
{
    return QIcon(QPixmap::fromImage(platform::ui::namedImage(QStringLiteral("btn_mask"))));
}

const platform::reactive::BehaviorRelay<bool>& MaskTool::canRedoRelay() const
{
    return undoStack_->canRedoRelay();
}

const platform::reactive::BehaviorRelay<bool>& MaskTool::canUndoRelay() const
{
    return undoStack_->canUndoRelay();
}

std::vector<platform::ui::GestureRecognizer*> MaskTool::gestureRecognizers() const
{
    return { tap_.get(), stroke_.get() };
}

metal_globals::RendererOptions MaskTool::rendererOptions() const
{
    return { metal_globals::RendererOptions::noChroma, metal_globals::RendererOptions::noCrop };
}

std::shared_ptr<platform::ui::ViewController> MaskTool::toolViewController() const
{
    return toolViewController_;
}

MaskSubtool* MaskTool::activeSubtool() const
{
    if (!activeToolType_) {
        return nullptr;
    }
    for (const auto& subtool : maskSubtools_) {
        if (subtool->toolType() == *activeToolType_) {
            return subtool.get();
        }
    }
    return nullptr;
}

void MaskTool::select(MaskToolType toolType)
{
    for (const auto& subtool : maskSubtools_) {
        if (subtool->toolType() == toolType) {
            activeToolType_ = toolType;
            if (MaskToolView* view = subtool->toolView()) {
                view->show();
            }
            return;
        }
    }
}

void MaskTool::handleState(const MaskStoreState& state)
{
    const MaskToolType selected = state.model.state.document.selectedTool;
    switch (state.action.kind()) {
    case MaskAction::Kind::initState:
        select(selected);
        break;
    case MaskAction::Kind::undo:
    case MaskAction::Kind::toolSelected: {
        MaskSubtool* active = activeSubtool();
        if (active != nullptr && active->toolType() == selected) {
            return;
        }
        if (active != nullptr && active->toolView() != nullptr) {
            active->toolView()->hide();
        }
        activeToolType_.reset();
        select(selected);
        if (overlayViewRefresher_) {
            overlayViewRefresher_->refreshOverlayView();
        }
        break;
    }
    default:
        break;
    }
}

void MaskTool::draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider)
{
    if (MaskSubtool* active = activeSubtool(); active != nullptr && active->hasOverlay()) {
        active->draw(view, context, transformProvider);
    }
}

void MaskTool::willActivate()
{
    if (isInitialized_ || !store_) {
        return;
    }
    const MaskToolState toolState = store_->model().state.toolState;
    isInitialized_ = true;
    toolState.currMaskBufferState.synchronizeBuffer();
    toolState.prevMaskBufferState.synchronizeBuffer();
    toolState.workMaskBufferState.synchronizeBuffer();
}

std::pair<model::ComposedElement, bool> MaskTool::update(const model::ComposedElement& composedElement)
{
    const MaskModel model = store_->model();
    model::ComposedElement edited = composedElement;
    bool changed = false;
    if (edited.toolDocument && edited.toolDocument->maskDocument
        && *edited.toolDocument->maskDocument != model.state.document) {
        edited.toolDocument = worker::settingMaskDocument(*edited.toolDocument, model.state.document);
        changed = true;
    }
    auto [committed, maskChanged] = committingMask(std::move(edited), model.state.toolState);
    return { std::move(committed), changed || maskChanged };
}

std::pair<model::ComposedElement, bool> committingMask(model::ComposedElement composedElement, const MaskToolState& toolState)
{
    const auto buffers = maskBuffers(toolState);
    if (!buffers || !buffers->curr.isLoaded()) {
        return { std::move(composedElement), false };
    }
    model::MaskToolMaskBuffer& curr = buffers->curr;
    if (curr.isEmpty()) {
        const bool hadMask = composedElement.maskLoadable != nullptr;
        composedElement.maskLoadable.reset();
        return { std::move(composedElement), hadMask };
    }
    if (const auto& existing = composedElement.maskLoadable; existing && buffers->work.load(existing->url())
        && buffers->work.hasSameContents(curr)) {
        if (auto texture = curr.texture()) {
            existing->setTexture(std::move(texture));
            return { std::move(composedElement), false };
        }
    }
    // The layer's mask names the saved "CURR" file; the store writes the layer's stored mask file from it when it
    // saves the layer. A mask that cannot be saved leaves the layer with the mask it had.
    if (!curr.save() || !curr.url()) {
        std::cerr << "ERROR SAVING MASK\n";
        return { std::move(composedElement), false };
    }
    composedElement.maskLoadable
        = model::MaskLoadable::create(*curr.url(), composedElement.id, curr.size(), curr.texture());
    return { std::move(composedElement), true };
}

} // namespace composer_tools
