#include <ComposerView/ComposerCanvasViewManager.hpp>

#include "EventWatcher.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>

#include <ComposerView/CanvasFrameDriver.hpp>
#include <ComposerView/TransformOverlay.hpp>

#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QDebug>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>

#include <chrono>

namespace composer_view {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using composer_view_model::UndoOperation;

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isCameraLayer(const std::optional<model::ComposedElement>& layer)
{
    return layer && layer->element.isCameraElement();
}

} // namespace

std::shared_ptr<ComposerCanvasViewManager> ComposerCanvasViewManager::create(CanvasViewController* canvas,
    bool isAdvancedCanvas, camera::Camera* camera, std::optional<TransformToolSettings> settings)
{
    std::shared_ptr<ComposerCanvasViewManager> manager(
        new ComposerCanvasViewManager(canvas, isAdvancedCanvas, camera, settings));
    manager->subscribe();
    return manager;
}

ComposerCanvasViewManager::ComposerCanvasViewManager(CanvasViewController* canvas, bool isAdvancedCanvas,
    camera::Camera* camera, std::optional<TransformToolSettings> settings)
    : mediaTime(steadySeconds)
    , isAdvancedCanvas_(isAdvancedCanvas)
    , canvasViewController_(canvas)
    , camera_(camera)
    , settings_(settings)
{
}

ComposerCanvasViewManager::~ComposerCanvasViewManager() = default;

camera::Camera& ComposerCanvasViewManager::cameraDevice() const
{
    return camera_ != nullptr ? *camera_ : camera::Camera::shared();
}

void ComposerCanvasViewManager::subscribe()
{
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    CanvasViewController* canvas = canvasViewController_.data();
    if (canvas != nullptr) {
        canvas->longPressGestureRecognizer.actions()
            .subscribe([weakSelf](platform::ui::GestureState state) {
                const auto self = weakSelf.lock();
                CanvasViewController* owner = self ? self->canvasViewController_.data() : nullptr;
                if (owner != nullptr && self->isEnabled_ && state == platform::ui::GestureState::began) {
                    self->lockFocusAndExposure(owner->longPressGestureRecognizer.location(owner->view()));
                }
            })
            .disposed(disposeBag_);
        // A right click is the desktop's long press.
        new EventWatcher(canvas->view(), [weakSelf](QEvent& event) {
            const auto self = weakSelf.lock();
            if (!self || !self->isEnabled_ || event.type() != QEvent::MouseButtonPress) {
                return false;
            }
            const auto& press = static_cast<const QMouseEvent&>(event);
            if (press.button() != Qt::RightButton || !self->isLongPressAllowed(press.position())) {
                return false;
            }
            self->lockFocusAndExposure(press.position());
            return true;
        });
    }
    cameraDevice()
        .pointOfInterest
        .subscribe([weakSelf](const QPointF&) {
            if (const auto self = weakSelf.lock()) {
                self->updatePointOfInterestLayer();
            }
        })
        .disposed(disposeBag_);
    cameraDevice()
        .isAutoFocusAndExposureLocked
        .subscribe([weakSelf](bool) {
            if (const auto self = weakSelf.lock()) {
                self->updateLockedLabelLayer();
            }
        })
        .disposed(disposeBag_);
    worker::videoElementTextureUpdates()
        .subscribe([weakSelf](const QUuid&) {
            if (const auto self = weakSelf.lock()) {
                self->drawSoon();
            }
        })
        .disposed(disposeBag_);
}

// New video textures arrive many to a turn of the event loop; the canvas draws once for them.
void ComposerCanvasViewManager::drawSoon()
{
    if (isDrawQueued_) {
        return;
    }
    isDrawQueued_ = true;
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    platform::async::MainQueue::async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->isDrawQueued_ = false;
        if (CanvasViewController* canvas = self->canvasViewController_.data(); canvas && canvas->metalView()) {
            canvas->metalView()->draw();
        }
    });
}

void ComposerCanvasViewManager::setViewModel(std::shared_ptr<composer_view_model::ComposerViewModel> viewModel)
{
    if (viewModel_ || !viewModel) {
        qFatal("ERROR: SET VIEW MODEL");
    }
    viewModel_ = std::move(viewModel);
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    viewModel_->stateObservable()
        .subscribe([weakSelf](const ComposerState& state) {
            if (const auto self = weakSelf.lock()) {
                self->applyCanvasState(state);
            }
        })
        .disposed(disposeBag_);
}

void ComposerCanvasViewManager::observeSizingView()
{
    if (!sizingView) {
        return;
    }
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    new EventWatcher(sizingView.data(), [weakSelf](QEvent& event) {
        const auto self = weakSelf.lock();
        if (self && (event.type() == QEvent::Resize || event.type() == QEvent::Move)) {
            self->setNeedsUpdateTransforms();
        }
        return false;
    });
    setNeedsUpdateTransforms();
}

void ComposerCanvasViewManager::setNeedsUpdateTransforms()
{
    if (needsUpdateTransforms_) {
        return;
    }
    needsUpdateTransforms_ = true;
    if (!viewModel_ || viewModel_->isAnimating) {
        return;
    }
    const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
    platform::async::MainQueue::async([weakSelf] {
        const auto self = weakSelf.lock();
        if (self && self->viewModel_) {
            self->viewModel_->undoSubject().onNext(UndoOperation::pulse);
        }
    });
}

void ComposerCanvasViewManager::setEnabled(bool enabled)
{
    CanvasViewController* canvas = canvasViewController_.data();
    if (canvas == nullptr) {
        qFatal("NIL CANVAS VIEW CONTROLLER");
    }
    isEnabled_ = enabled;
    canvas->view();
    if (enabled) {
        if (needsUpdateTransforms_ && viewModel_) {
            updateTransforms(viewModel_->document());
        }
        canvas->overlayView()->drawingDelegate = shared_from_this();
        canvas->overlayView()->setNeedsDisplay();
        canvas->overlayView()->show();
        canvas->transformUpdater = weak_from_this();
        canvas->panzoomGestureRecognizer.setEnabled(isAdvancedCanvas_);
        canvas->strokeGestureRecognizer.setEnabled(false);
        canvas->singleTapGestureRecognizer.setEnabled(true);
        canvas->doubleTapGestureRecognizer.setEnabled(true);
        canvas->longPressGestureRecognizer.setEnabled(true);
        const std::weak_ptr<ComposerCanvasViewManager> weakSelf = weak_from_this();
        canvas->longPressGestureRecognizer.setShouldBegin([weakSelf](platform::ui::GestureRecognizer& recognizer) {
            const auto self = weakSelf.lock();
            CanvasViewController* owner = self ? self->canvasViewController_.data() : nullptr;
            return owner != nullptr && self->isLongPressAllowed(recognizer.location(owner->view()));
        });
        canvas->touchGestureRecognizer.setEnabled(true);
    } else {
        canvas->disableGestureRecognizers();
        canvas->longPressGestureRecognizer.setShouldBegin({});
        canvas->overlayView()->drawingDelegate = nullptr;
        canvas->overlayView()->hide();
    }
}

void ComposerCanvasViewManager::updateTransforms(const model::CompositionDocument& document)
{
    CanvasViewController* canvas = canvasViewController_.data();
    needsUpdateTransforms_ = false;
    if (canvas == nullptr) {
        return;
    }
    const QRectF bounds = canvas->view()->rect();
    QTransform viewToRenderer;
    if (bounds.width() > 0 && bounds.height() > 0) {
        viewToRenderer = QTransform(2 / bounds.width(), 0, 0, -2 / bounds.height(), -1, 1);
    }
    QPointF center;
    double scale = 1;
    double inset = 0;
    if (isAdvancedCanvas_) {
        center = overrideViewCenter.value_or(document.viewCenter);
        scale = overrideViewScale.value_or(document.viewScale);
        inset = overrideViewInset.value_or(defaultInset);
    }
    QRectF sizing = bounds;
    if (sizingView && sizingView->window() == canvas->view()->window()) {
        // The sizing view is the canvas's sibling in the editor, not its child: map through the window.
        QWidget* window = sizingView->window();
        const QPoint origin = canvas->view()->mapFrom(window, sizingView->mapTo(window, QPoint(0, 0)));
        sizing = QRectF(origin, QSizeF(sizingView->size()));
    }
    sizing = sizing.adjusted(inset, inset, -inset, -inset);
    const QRectF frame = document.composition.canvasFrame;
    fitFactor_ = std::min(sizing.height() / frame.height(), sizing.width() / frame.width());
    const double k = scale * fitFactor_;
    canvasToViewTransform_ = QTransform::fromTranslate(-center.x(), -center.y())
        * QTransform::fromScale(isMirrored ? -k : k, k)
        * QTransform::fromTranslate(sizing.center().x(), sizing.center().y());
    viewToCanvasTransform_ = canvasToViewTransform_.inverted();
    canvasToViewToRendererTransform_ = canvasToViewTransform_ * viewToRenderer;
    needsUpdateRenderBlocks_ = true;
}

void ComposerCanvasViewManager::applyCanvasState(const ComposerState& state)
{
    CanvasViewController* canvas = canvasViewController_.data();
    if (!isEnabled_ || canvas == nullptr || !viewModel_) {
        return;
    }
    const model::CompositionDocument& document = state.document;
    switch (state.lastMutation) {
    case ComposerStateMutation::composedElementSelected:
        updatePointOfInterestLayer(document);
        updateLockedLabelLayer(document);
        break;
    case ComposerStateMutation::viewCenterScale:
        needsUpdateTransforms_ = true;
        break;
    default:
        if (isCameraLayer(document.selectedComposedElement) && state.lastMutation != ComposerStateMutation::pulse
            && isFocusAndExposureInfoHidden != state.hasScratchState()) {
            isFocusAndExposureInfoHidden = state.hasScratchState();
            updatePointOfInterestLayer();
            updateLockedLabelLayer();
        }
        break;
    }
    if (needsUpdateTransforms_ || viewModel_->isAnimating) {
        updateTransforms(document);
    }
    std::optional<double> tolerance;
    switch (state.lastMutation) {
    case ComposerStateMutation::editorReady:
    case ComposerStateMutation::undo:
    case ComposerStateMutation::composedElementOpEnded:
    case ComposerStateMutation::composedElementSplit:
    case ComposerStateMutation::elementEdited:
    case ComposerStateMutation::timelineScrollingEnded:
        tolerance = 0;
        break;
    case ComposerStateMutation::composedElementMoved:
    case ComposerStateMutation::composedElementTrimmed:
    case ComposerStateMutation::timelineScrolled:
        tolerance = common::Constants::ticksPerSecond * 0.25;
        break;
    default:
        break;
    }
    const bool draw = !cameraDevice().isRenderableViewAttached(canvas->metalView());
    renderCanvasForState(document, state.scratchState, tolerance, isClippedToCanvasFrame, needsUpdateRenderBlocks_,
        draw, shared_from_this(), *canvas);
    canvas->overlayView()->setNeedsDisplay();
    needsUpdateRenderBlocks_ = false;
}

void ComposerCanvasViewManager::updatePointOfInterestLayer(const std::optional<model::CompositionDocument>& given)
{
    CanvasViewController* canvas = canvasViewController_.data();
    if (canvas == nullptr || canvas->pointOfInterestLayer() == nullptr) {
        return;
    }
    QWidget* marker = canvas->pointOfInterestLayer();
    const QPointF point = cameraDevice().pointOfInterest.value();
    const std::optional<model::CompositionDocument> document
        = given ? given : (viewModel_ ? std::optional(viewModel_->document()) : std::nullopt);
    const auto* layer = document && document->selectedComposedElement ? &*document->selectedComposedElement : nullptr;
    const std::int64_t relativeTick = layer ? document->playheadTick - layer->startTick : -1;
    const bool shown = !isFocusAndExposureInfoHidden && point != QPointF(0.5, 0.5) && layer
        && layer->element.isCameraElement() && relativeTick >= 0 && relativeTick <= layer->renderingModel->duration();
    if (!shown) {
        marker->hide();
        return;
    }
    const QSizeF size = worker::elementBounds(layer->element).value_or(QRectF()).size();
    const QTransform motionTransform = layer->renderingModel->transform(static_cast<double>(relativeTick));
    const QPointF local((point.x() - 0.5) * size.width(), (point.y() - 0.5) * size.height());
    const QPointF position = canvasToViewTransform_.map(motionTransform.map(local));
    if (std::isnan(position.x()) || std::isnan(position.y())) {
        qWarning().noquote().nospace() << "NAN POINT: " << point.x() << "," << point.y() << " " << size.width() << "x"
                                       << size.height() << " " << motionTransform << " " << canvasToViewTransform_;
        return;
    }
    marker->move((position - QPointF(marker->width(), marker->height()) / 2).toPoint());
    auto* effect = new QGraphicsOpacityEffect(marker);
    effect->setOpacity(1.0);
    marker->setGraphicsEffect(effect);
    marker->show();
    marker->raise();
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(250);
    fade->setEndValue(0.4);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ComposerCanvasViewManager::updateLockedLabelLayer(const std::optional<model::CompositionDocument>& given)
{
    CanvasViewController* canvas = canvasViewController_.data();
    if (canvas == nullptr || canvas->lockedLabelLayer() == nullptr) {
        return;
    }
    QLabel* badge = canvas->lockedLabelLayer();
    const std::optional<model::CompositionDocument> document
        = given ? given : (viewModel_ ? std::optional(viewModel_->document()) : std::nullopt);
    const auto* layer = document && document->selectedComposedElement ? &*document->selectedComposedElement : nullptr;
    const std::int64_t relativeTick = layer ? document->playheadTick - layer->startTick : -1;
    const bool shown = !isFocusAndExposureInfoHidden && layer && layer->element.isCameraElement() && relativeTick >= 0
        && relativeTick <= layer->renderingModel->duration();
    if (!shown || !cameraDevice().isAutoFocusAndExposureLocked.value() || !sizingView) {
        badge->hide();
        return;
    }
    const QImage image
        = platform::ui::namedImage(cameraDevice().supportsContinuousAutoFocus() ? QStringLiteral("img_aeaf_locked")
                                                                                : QStringLiteral("img_ae_locked"));
    if (!image.isNull()) {
        badge->setPixmap(
            QPixmap::fromImage(image).scaled(badge->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const QPoint at = sizingView->mapTo(canvas->view(), QPoint(sizingView->width() / 2, 18));
    badge->move(at - QPoint(badge->width() / 2, badge->height() / 2));
    badge->show();
    badge->raise();
}

void ComposerCanvasViewManager::drawView(QWidget& view, QPainter& painter)
{
    CanvasViewController* canvas = canvasViewController_.data();
    if (canvas == nullptr || &view != canvas->overlayView() || !viewModel_) {
        return;
    }
    drawTransformOverlay(view, painter, viewModel_->state(), canvasToViewTransform_, viewToCanvasTransform_,
        settings_.value_or(TransformToolSettings::current()), overlayColors_);
}

} // namespace composer_view
