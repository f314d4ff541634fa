#include <ComposerTools/ChromaTool.hpp>

#include <ComposerTools/CanvasViewController.hpp>
#include <ComposerTools/ChromaSampling.hpp>
#include <ComposerTools/ChromaToolViewController.hpp>
#include <ComposerTools/LayerTexture.hpp>
#include <ComposerTools/ToolUndoReducer.hpp>

#include <Common/StrokeGestureRecognizer.hpp>

#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <QPixmap>

namespace composer_tools {

namespace {

using platform::reactive::Observable;
using platform::ui::GestureState;

// The touch in the layer's normalised picture before its own transform; none once the canvas is gone.
std::optional<QPointF> imagePoint(const QPointer<CanvasViewController>& canvas, QPointF viewPoint)
{
    if (canvas.isNull()) {
        return std::nullopt;
    }
    return canvas->viewToUntransformedImageTransform().map(viewPoint);
}

ChromaBufferRenderer bufferRenderer(const model::ComposedElement& composedElement)
{
    return [worker = composedElement.worker]() -> std::optional<QImage> {
        const std::shared_ptr<platform::gpu::Texture> texture = layerTexture(worker.get());
        if (!texture) {
            return std::nullopt;
        }
        return renderChromaSampleBuffer(*texture);
    };
}

} // namespace

ChromaTool::ChromaTool(const model::ComposedElement& composedElement, CanvasViewController& canvas)
    : toolViewController_(std::make_shared<ChromaToolViewController>())
    , tap_(std::make_unique<platform::ui::TapGestureRecognizer>())
    , stroke_(std::make_unique<common::StrokeGestureRecognizer>())
    , undoStack_(common::UndoStack<ChromaState>::create(100))
    , observable_(platform::reactive::Observable<ComposedElementToolEdit>::empty())
{
    const ChromaModel initialModel { initialChromaState(composedElement), {} };
    std::vector<Observable<ChromaMutation>> reducers = toolViewController_->stateObservables();

    tap_->setNumberOfTapsRequired(1);
    tap_->setDelaysTouchesBegan(true);
    stroke_->setDelaysTouchesBegan(true);
    const QPointer<CanvasViewController> weakCanvas(&canvas);
    const ChromaBufferRenderer renderBuffer = bufferRenderer(composedElement);
    platform::ui::TapGestureRecognizer* tap = tap_.get();
    reducers.push_back(tap_->actions()
                           .filter([](GestureState state) { return state == GestureState::ended; })
                           .map([tap, weakCanvas, renderBuffer](GestureState) {
                               return eyedropperTapReducer(
                                   imagePoint(weakCanvas, tap->location(tap->view())), renderBuffer);
                           }));
    common::StrokeGestureRecognizer* stroke = stroke_.get();
    reducers.push_back(stroke_->actions().flatMap([stroke, weakCanvas, renderBuffer](GestureState state) {
        const QPointF viewPoint = stroke->primaryTouchLocation(stroke->view());
        switch (state) {
        case GestureState::began:
            return Observable<ChromaMutation>::just(
                eyedropperBeganReducer(imagePoint(weakCanvas, viewPoint), renderBuffer));
        case GestureState::changed:
            if (const auto point = imagePoint(weakCanvas, viewPoint)) {
                return Observable<ChromaMutation>::just(eyedropperChangedReducer(*point));
            }
            return Observable<ChromaMutation>::empty();
        case GestureState::ended:
        case GestureState::cancelled:
            return Observable<ChromaMutation>::just(eyedropperEndedReducer());
        default:
            return Observable<ChromaMutation>::empty();
        }
    }));
    reducers.push_back(undoSubject_.asObservable().map([undoStack = undoStack_](ComposedElementToolUndoOperation op) {
        return ChromaMutation(toolUndoReducer<ChromaModel, ChromaAction>(undoStack, op, ChromaAction::Kind::undo));
    }));

    store_ = std::make_shared<ChromaStore>(
        chromaStoreLabel, initialModel, ChromaAction::Kind::initState, std::move(reducers), undoStack_);
    toolViewController_->setStore(store_);
    observable_ = store_->stateObservable()
                      .asObservable()
                      .filter([](const ChromaStoreState& state) {
                          return state.action.kind() != ChromaAction::Kind::initState;
                      })
                      .map([](const ChromaStoreState& state) {
                          ComposedElementMutator mutator
                              = [filter = chromaFilter(state.model.state)](const model::ComposedElement& layer) {
                                    model::ComposedElement edited = layer;
                                    edited.chromaFilter = filter;
                                    return edited;
                                };
                          return ComposedElementToolEdit { std::move(mutator), ComposedElementToolRefreshType::render };
                      })
                      .share();
}

ChromaTool::~ChromaTool() = default;

QIcon ChromaTool::buttonImage() const
{
    return QIcon(QPixmap::fromImage(platform::ui::namedImage(QStringLiteral("btn_chroma"))));
}

const platform::reactive::BehaviorRelay<bool>& ChromaTool::canRedoRelay() const
{
    return undoStack_->canRedoRelay();
}

const platform::reactive::BehaviorRelay<bool>& ChromaTool::canUndoRelay() const
{
    return undoStack_->canUndoRelay();
}

std::vector<platform::ui::GestureRecognizer*> ChromaTool::gestureRecognizers() const
{
    return { tap_.get(), stroke_.get() };
}

metal_globals::RendererOptions ChromaTool::rendererOptions() const
{
    return { metal_globals::RendererOptions::noCrop, metal_globals::RendererOptions::noMask };
}

std::shared_ptr<platform::ui::ViewController> ChromaTool::toolViewController() const
{
    return toolViewController_;
}

std::pair<model::ComposedElement, bool> ChromaTool::update(const model::ComposedElement& composedElement)
{
    std::optional<common::ChromaFilter> filter = chromaFilter(store_->model().state);
    if (filter == composedElement.chromaFilter) {
        return { composedElement, false };
    }
    model::ComposedElement edited = composedElement;
    edited.chromaFilter = std::move(filter);
    return { std::move(edited), true };
}

} // namespace composer_tools
