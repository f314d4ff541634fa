#include <ComposerTools/CropTool.hpp>

#include <ComposerTools/CanvasViewController.hpp>
#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/CropFrame.hpp>
#include <ComposerTools/CropToolViewController.hpp>
#include <ComposerTools/ToolUndoReducer.hpp>

#include <Common/StrokeGestureRecognizer.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/LayerValueEdits.hpp>
#include <Worker/ToolDocumentEdits.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace composer_tools {

namespace {

using platform::reactive::Observable;
using platform::ui::GestureState;

CropGeometry layerCropGeometry(const model::ComposedElement& composedElement, const QSizeF& canvasSize)
{
    return CropGeometry::make(worker::elementBounds(composedElement.element).value_or(QRectF()),
        worker::elementTransform(composedElement.element), canvasSize);
}

std::optional<model::CropDocument> cropDocumentOf(const model::ComposedElement& composedElement)
{
    if (composedElement.toolDocument && composedElement.toolDocument->cropDocument) {
        return composedElement.toolDocument->cropDocument;
    }
    return worker::defaultCropDocument();
}

} // namespace

CropTool::CropTool(
    const model::ComposedElement& composedElement, CanvasViewController& canvas, const QSizeF& canvasSize)
    : geometry_(layerCropGeometry(composedElement, canvasSize))
    , toolViewController_(std::make_shared<CropToolViewController>(geometry_))
    , stroke_(std::make_unique<common::StrokeGestureRecognizer>())
    , undoStack_(common::UndoStack<CropState>::create(100))
    , observable_(Observable<ComposedElementToolEdit>::empty())
{
    std::vector<Observable<CropMutation>> reducers = toolViewController_->stateObservables();
    stroke_->setDelaysTouchesBegan(true);
    const QPointer<CanvasViewController> weakCanvas(&canvas);
    common::StrokeGestureRecognizer* stroke = stroke_.get();
    const CropGeometry geometry = geometry_;
    reducers.push_back(stroke_->actions().flatMap([stroke, weakCanvas, geometry](GestureState state) {
        if (weakCanvas.isNull()) {
            return Observable<CropMutation>::empty();
        }
        const QTransform viewToImage = weakCanvas->viewToTransformedImageTransform();
        const QPointF point = stroke->primaryTouchLocation(stroke->view());
        switch (state) {
        case GestureState::began:
            // Grabbed where the pointer went down, not where the stroke was recognised a few points on.
            return Observable<CropMutation>::just(cropStrokeBeganReducer(viewToImage, stroke->startPoint(), geometry));
        case GestureState::changed:
            return Observable<CropMutation>::just(cropStrokeChangedReducer(viewToImage, point, geometry));
        case GestureState::ended:
        case GestureState::cancelled:
            return Observable<CropMutation>::just(cropStrokeEndedReducer(true));
        default:
            return Observable<CropMutation>::empty();
        }
    }));
    reducers.push_back(undoSubject_.asObservable().map([undoStack = undoStack_](ComposedElementToolUndoOperation op) {
        return CropMutation(toolUndoReducer<CropModel, CropAction>(undoStack, op, CropAction::Kind::undo));
    }));

    store_ = std::make_shared<CropStore>(chromaStoreLabel,
        CropModel { initialCropState(composedElement.cropInsets, cropDocumentOf(composedElement)), {} },
        CropAction::Kind::initState, std::move(reducers), undoStack_);
    toolViewController_->setStore(store_);
    observable_
        = store_->stateObservable()
              .asObservable()
              .filter([](const CropStoreState& state) { return state.action.kind() != CropAction::Kind::initState; })
              .map([](const CropStoreState& state) {
                  ComposedElementMutator mutator
                      = [insets = state.model.state.insets](
                            const model::ComposedElement& layer) { return worker::settingCropInsets(layer, insets); };
                  return ComposedElementToolEdit { std::move(mutator), ComposedElementToolRefreshType::overlay };
              })
              .share();
}

CropTool::~CropTool() = default;

QIcon CropTool::buttonImage() const
{
    return QIcon(QPixmap::fromImage(platform::ui::namedImage(QStringLiteral("btn_crop"))));
}

const platform::reactive::BehaviorRelay<bool>& CropTool::canRedoRelay() const
{
    return undoStack_->canRedoRelay();
}

const platform::reactive::BehaviorRelay<bool>& CropTool::canUndoRelay() const
{
    return undoStack_->canUndoRelay();
}

std::vector<platform::ui::GestureRecognizer*> CropTool::gestureRecognizers() const
{
    return { stroke_.get() };
}

metal_globals::RendererOptions CropTool::rendererOptions() const
{
    return { metal_globals::RendererOptions::noChroma, metal_globals::RendererOptions::noCrop,
        metal_globals::RendererOptions::noMask };
}

std::shared_ptr<platform::ui::ViewController> CropTool::toolViewController() const
{
    return toolViewController_;
}

std::pair<model::ComposedElement, bool> CropTool::update(const model::ComposedElement& composedElement)
{
    const CropState state = store_->model().state;
    model::ComposedElement edited = composedElement;
    bool changed = false;
    if (edited.toolDocument && edited.toolDocument->cropDocument
        && edited.toolDocument->cropDocument->isConstrained != state.document.isConstrained) {
        edited.toolDocument = worker::settingCropDocument(*edited.toolDocument,
            worker::settingIsConstrained(*edited.toolDocument->cropDocument, state.document.isConstrained));
        changed = true;
    }
    if (state.insets == edited.cropInsets) {
        return { std::move(edited), changed };
    }
    return { worker::settingCropInsets(edited, state.insets), true };
}

void CropTool::draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider)
{
    drawCropFrame(context, view.size(),
        cropFrameRect(store_->model().state.insets, transformProvider.viewToUntransformedImageTransform()));
}

} // namespace composer_tools
