#include <ComposerTools/ComposerToolsViewController.hpp>

#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <Common/ControlBuilders.hpp>
#include <DemoOverlayView/DemoOverlayView.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/SafeArea.hpp>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace composer_tools {

namespace Constants = common::Constants;

namespace {

constexpr double toolButtonBarHeight = 44;
constexpr double toolButtonStackTrailing = 8;
constexpr double timelineToggleWidth = 60;
constexpr double compactWidthPanelHeight = 102;
constexpr double timelineHeld = 0.15;

QColor requiredColor(const char* name, platform::ui::Appearance appearance)
{
    const auto color = platform::ui::namedColor(QString::fromLatin1(name), appearance);
    if (!color) {
        qFatal("named colour %s is missing", name);
    }
    return *color;
}

void fillWith(QWidget* view, const QColor& color)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

// The checkerboard behind the see-through canvas, in the look of the current appearance.
class CheckerboardView final : public QWidget {
public:
    explicit CheckerboardView(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = palette().color(QPalette::Window).lightness() < 128;
        painter.fillRect(rect(),
            dark ? Constants::darkGreyCheckerboardColor() : Constants::lightCheckerboardColor());
    }
};

} // namespace

ComposerToolsViewController::ComposerToolsViewController(std::optional<ComposedElementToolType> toolType,
    const model::ComposedElement& composedElement, std::int64_t playheadTick,
    std::shared_ptr<GlobalRendererObj> globalRenderer, const QSizeF& canvasSize,
    const ComposedElementToolFactory& makeTools, TimelineThumbnailSource thumbnailSource)
    : upper_(std::make_shared<UpperToolViewController>())
    , canvas_(std::make_shared<CanvasViewController>(std::move(globalRenderer)))
    , timeline_(std::make_shared<TimelineViewController>(
          composedElement.element, composedElement.duration(), std::move(thumbnailSource)))
    , originalComposedElement_(composedElement)
    , activeToolType_(toolType)
{
    if (makeTools) {
        composedElementTools_ = makeTools(composedElement, *canvas_, canvasSize);
    }
    std::vector<ControllerMutationStream> streams;
    for (const auto* source : { &upper_->stateObservables(), &canvas_->stateObservables(),
             &timeline_->stateObservables() }) {
        streams.insert(streams.end(), source->begin(), source->end());
    }
    for (const auto& tool : composedElementTools_) {
        streams.push_back(tool->observable().map([](const ComposedElementToolEdit& edit) {
            return toolEditReducer(edit.mutator, edit.refreshType);
        }));
    }
    store_ = std::make_shared<ControllerStore>(controllerStoreLabel,
        initialControllerModel(composedElement, playheadTick), ControllerAction::initState(), std::move(streams));
    timeline_->setStore(store_);
}

ComposerToolsViewController::~ComposerToolsViewController()
{
    if (undoDisposable_) {
        undoDisposable_->dispose();
    }
    if (redoDisposable_) {
        redoDisposable_->dispose();
    }
}

platform::reactive::Observable<std::optional<model::ComposedElement>> ComposerToolsViewController::observable() const
{
    return result_.asObservable();
}

void ComposerToolsViewController::viewDidLoad()
{
    QWidget* root = view();
    root->installEventFilter(this);

    upperToolContainerView_ = new QWidget(root);
    lowerToolContainerView_ = new QWidget(root);
    lowerToolContainerView_->installEventFilter(this);

    timelineToggleButton_ = common::makeStandardButton(new platform::ui::Button(root), QStringLiteral("btn_caret_up"));
    timelineToggleButton_->setCheckable(false);
    timelineToggleButton_->installEventFilter(this);

    embedChild(upper_, upperToolContainerView_);
    canvasContainerView_ = new CheckerboardView(root);
    embedChild(canvas_, canvasContainerView_);
    canvas_->view()->hide();
    canvasContainerView_->installEventFilter(this);

    toolButtonBarView_ = new QWidget(root);
    toolButtonStackView_ = new QWidget(toolButtonBarView_);
    for (std::size_t index = 0; index < composedElementTools_.size(); ++index) {
        auto* button = new ToolButton(
            QStringLiteral("img_tab_bkgd"), ToolButton::BackgroundShown::whenSelected, toolButtonStackView_);
        button->setImage(composedElementTools_[index]->buttonImage().pixmap(QSize(28, 28)).toImage());
        button->setProperty("tag", static_cast<qlonglong>(index));
        button->clicks()
            .subscribe([weak = weak_from_this(), this, index](platform::reactive::Unit) {
                if (!weak.expired()) {
                    selectTool(static_cast<std::int64_t>(index));
                }
            })
            .disposed(disposeBag_);
        toolButtons_.emplace_back(button);
    }

    embedChild(timeline_, root);

    for (const auto& tool : composedElementTools_) {
        const auto panel = tool->toolViewController();
        if (!panel) {
            continue;
        }
        embedChild(panel, lowerToolContainerView_);
        panel->view()->hide();
    }
    for (int fill = 0; fill < 4; ++fill) {
        fillViews_.emplace_back(new QWidget(root));
    }
    applyColors(platform::ui::currentAppearance());

    upper_->undoButton()->clicks()
        .subscribe([weak = weak_from_this(), this](platform::reactive::Unit) {
            if (!weak.expired()) {
                forwardUndoOperation(ComposedElementToolUndoOperation::undo);
            }
        })
        .disposed(disposeBag_);
    upper_->redoButton()->clicks()
        .subscribe([weak = weak_from_this(), this](platform::reactive::Unit) {
            if (!weak.expired()) {
                forwardUndoOperation(ComposedElementToolUndoOperation::redo);
            }
        })
        .disposed(disposeBag_);
    upper_->doneButton()->clicks()
        .subscribe([weak = weak_from_this(), this](platform::reactive::Unit) {
            if (!weak.expired()) {
                finish();
            }
        })
        .disposed(disposeBag_);
    applySizeClass(traitCollection());

    if (activeToolType_) {
        activateTool(*activeToolType_);
    }
}

bool ComposerToolsViewController::handleKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int key = event.key();
    if (key == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        forwardUndoOperation(ComposedElementToolUndoOperation::undo);
    } else if (key == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        forwardUndoOperation(ComposedElementToolUndoOperation::redo);
    } else if (key >= Qt::Key_1 && key <= Qt::Key_3 && modifiers == Qt::NoModifier) {
        selectTool(key - Qt::Key_1);
    } else if (key == Qt::Key_0 && modifiers == Qt::ControlModifier) {
        upper_->resetViewButton()->click();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        upper_->doneButton()->click();
    } else {
        return false;
    }
    return true;
}

void ComposerToolsViewController::viewWillAppear(bool)
{
    applySizeClass(traitCollection());
}

void ComposerToolsViewController::viewDidAppear(bool)
{
    if (const auto floating = help_view::FloatingViewController::current()) {
        floating->setReferenceView(canvas_->view());
    }
}

void ComposerToolsViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (isViewLoaded()) {
        if (traitCollection().appearance != previous.appearance) {
            applyColors(traitCollection().appearance);
        }
        applySizeClass(traitCollection());
    }
}

void ComposerToolsViewController::applyColors(platform::ui::Appearance appearance)
{
    const QColor background = requiredColor("standardBackground", appearance);
    for (QWidget* filled : std::initializer_list<QWidget*> { view(), lowerToolContainerView_, timelineToggleButton_ }) {
        fillWith(filled, background);
    }
    for (const auto& filler : fillViews_) {
        fillWith(filler, background);
    }
    fillWith(toolButtonBarView_, requiredColor("composerLowerToolbarContainer", appearance));
    const QColor tint = requiredColor("standardButton", appearance);
    timelineToggleButton_->setTintColor(tint);
    for (const auto& button : toolButtons_) {
        button->setTintColor(tint);
    }
}

void ComposerToolsViewController::applySizeClass(const platform::ui::TraitCollection& traits)
{
    if (traits.verticalSizeClass == platform::ui::SizeClass::compact) {
        upperToolHeight_ = 44;
        lowerToolHeight_ = 56;
        lowerToolLeading_ = timelineToggleWidth;
        timelineOffset_ = Constants::timelineThumbnailHeight;
    } else if (traits.horizontalSizeClass == platform::ui::SizeClass::compact) {
        upperToolHeight_ = 44;
        lowerToolHeight_ = compactWidthPanelHeight;
        lowerToolLeading_ = 0;
        timelineOffset_ = 0;
    } else {
        // The presenting navigation bar's height; the desktop's presenter is never a navigation controller.
        upperToolHeight_ = 44;
        lowerToolHeight_ = 56;
        lowerToolLeading_ = 0;
        timelineOffset_ = 0;
    }
    layoutViews();
}

void ComposerToolsViewController::layoutViews()
{
    if (!isViewLoaded()) {
        return;
    }
    QWidget* root = view();
    const QRectF safe = QRectF(platform::ui::safeAreaRect(*root));
    const double stripHeight = Constants::timelineThumbnailHeight;
    const QRectF upper(safe.left(), safe.top(), safe.width(), upperToolHeight_);
    const QRectF strip(safe.left(), safe.bottom() - stripHeight + timelineOffset_, safe.width(), stripHeight);
    const QRectF lower(safe.left() + lowerToolLeading_, strip.top() - lowerToolHeight_,
        safe.width() - lowerToolLeading_, lowerToolHeight_);
    const QRectF bar(safe.left(), lower.top() - toolButtonBarHeight, safe.width(), toolButtonBarHeight);
    const QRectF canvas(safe.left(), upper.bottom(), safe.width(), std::max(0.0, bar.top() - upper.bottom()));
    upperToolContainerView_->setGeometry(upper.toRect());
    upper_->view()->setGeometry(QRect(QPoint(0, 0), upper.toRect().size()));
    canvasContainerView_->setGeometry(canvas.toRect());
    toolButtonBarView_->setGeometry(bar.toRect());
    lowerToolContainerView_->setGeometry(lower.toRect());
    timeline_->view()->setGeometry(strip.toRect());
    timelineToggleButton_->setGeometry(
        QRectF(lower.left() - timelineToggleWidth, lower.top(), timelineToggleWidth, lower.height()).toRect());
    timelineToggleButton_->setVisible(lowerToolLeading_ > 0);

    const double count = static_cast<double>(toolButtons_.size());
    const double stackWidth = std::max(0.0, (toolButtonWidth + toolButtonSpacing) * count - toolButtonSpacing);
    toolButtonStackView_->setGeometry(
        QRectF(bar.width() - toolButtonStackTrailing - stackWidth, 0, stackWidth, bar.height()).toRect());
    for (std::size_t index = 0; index < toolButtons_.size(); ++index) {
        toolButtons_[index]->setGeometry(QRectF(static_cast<double>(index) * (toolButtonWidth + toolButtonSpacing), 0,
            toolButtonWidth, bar.height())
                                             .toRect());
    }

    // What lies outside the safe area.
    const QRectF whole = QRectF(root->rect());
    const QRectF fills[] = {
        QRectF(whole.left(), whole.top(), whole.width(), safe.top() - whole.top()),
        QRectF(whole.left(), safe.top(), safe.left() - whole.left(), safe.height()),
        QRectF(safe.right(), safe.top(), whole.right() - safe.right(), safe.height()),
        QRectF(whole.left(), safe.bottom(), whole.width(), whole.bottom() - safe.bottom()),
    };
    for (std::size_t fill = 0; fill < fillViews_.size(); ++fill) {
        fillViews_[fill]->setGeometry(fills[fill].toRect());
        fillViews_[fill]->raise();
    }
}

bool ComposerToolsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layoutViews();
    } else if (watched == view() && event->type() == QEvent::KeyPress
        && handleKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    } else if (watched == lowerToolContainerView_ && event->type() == QEvent::Resize) {
        for (const auto& tool : composedElementTools_) {
            if (const auto panel = tool->toolViewController()) {
                panel->view()->setGeometry(lowerToolContainerView_->rect());
            }
        }
    } else if (watched == canvasContainerView_ && event->type() == QEvent::Resize) {
        canvas_->view()->setGeometry(canvasContainerView_->rect());
    } else if (watched == timelineToggleButton_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            timelineToggleDown(static_cast<double>(static_cast<QMouseEvent*>(event)->timestamp()) / 1000);
            break;
        case QEvent::MouseButtonRelease:
            timelineToggleUp(static_cast<double>(static_cast<QMouseEvent*>(event)->timestamp()) / 1000);
            break;
        default:
            break;
        }
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void ComposerToolsViewController::timelineToggleDown(double timestamp)
{
    if (!(timelineOffset_ > 0)) {
        return;
    }
    timelineToggleButtonTimestamp_ = timestamp;
    animateTimelineOffset(timelineOffset_, 0, true);
}

void ComposerToolsViewController::timelineToggleUp(double timestamp)
{
    if (!(timelineOffset_ < Constants::timelineThumbnailHeight)) {
        return;
    }
    const double held = timestamp - timelineToggleButtonTimestamp_.value_or(0);
    timelineToggleButtonTimestamp_.reset();
    if (held >= timelineHeld) {
        animateTimelineOffset(timelineOffset_, Constants::timelineThumbnailHeight, false);
    }
}

void ComposerToolsViewController::animateTimelineOffset(double from, double to, bool selected)
{
    timelineToggleButton_->setImage(
        platform::ui::namedImage(selected ? QStringLiteral("btn_caret_down") : QStringLiteral("btn_caret_up")));
    const ControllerDocument document = store_->model().document;
    const std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    platform::ui::Animator::animate(
        platform::ui::Timing { std::chrono::milliseconds(250), platform::ui::Easing::easeInOut, {}, {} },
        [weak, this, from, to, document](double progress) {
            if (weak.expired()) {
                return;
            }
            timelineOffset_ = from + (to - from) * progress;
            layoutViews();
            canvas_->updateTransforms(document);
            canvas_->refreshOverlayView();
            renderCanvas();
        },
        {}, this);
}

void ComposerToolsViewController::renderCanvas()
{
    canvas_->renderLayer(store_->model().document);
}

void ComposerToolsViewController::didPresent()
{
    canvas_->setStore(store_);
    canvas_->view()->show();
    demo_overlay_view::DemoOverlayView::bringToFront();
    // The editor presents the screen over itself and leaves it the keyboard, and its switches take none when
    // clicked: without this, the screen's keys went to the editor below until a control that takes the keyboard
    // was used. Keys no control takes come up to the root, where the screen answers them.
    previousKeyboardFocus_ = QApplication::focusWidget();
    if (!view()->isAncestorOf(previousKeyboardFocus_)) {
        view()->setFocus(Qt::OtherFocusReason);
    }
}

void ComposerToolsViewController::viewDidDisappear(bool)
{
    if (QWidget* previous = previousKeyboardFocus_.data(); previous != nullptr && previous->isVisible()) {
        previous->setFocus(Qt::OtherFocusReason);
    }
    previousKeyboardFocus_.clear();
}

std::shared_ptr<ComposedElementTool> ComposerToolsViewController::toolOfType(ComposedElementToolType type) const
{
    const auto found = std::find_if(composedElementTools_.begin(), composedElementTools_.end(),
        [type](const auto& tool) { return tool->toolType() == type; });
    return found == composedElementTools_.end() ? nullptr : *found;
}

void ComposerToolsViewController::selectTool(std::int64_t index)
{
    const auto type = composedElementToolTypeFromRawValue(index);
    if (!type || (activeToolType_ && *activeToolType_ == *type)) {
        return;
    }
    deactivateActiveTool();
    activateTool(*type);
}

void ComposerToolsViewController::activateTool(ComposedElementToolType type)
{
    const auto tool = toolOfType(type);
    if (!tool) {
        return;
    }
    activeToolType_ = type;
    const auto index = static_cast<std::size_t>(rawValue(type));
    if (index < toolButtons_.size()) {
        toolButtons_[index]->setSelected(true);
    }
    tool->willActivate();
    if (const auto panel = tool->toolViewController()) {
        panel->view()->show();
    }
    canvas_->addGestureRecognizers(tool->gestureRecognizers());
    canvas_->rendererOptions = tool->rendererOptions();
    if (tool->drawsOverlay()) {
        canvas_->overlayView()->drawingDelegate = tool;
        canvas_->overlayView()->update();
    }
    renderCanvas();
    undoDisposable_ = tool->canUndoRelay().subscribe([button = QPointer(upper_->undoButton())](bool enabled) {
        if (button) {
            button->setEnabled(enabled);
        }
    });
    redoDisposable_ = tool->canRedoRelay().subscribe([button = QPointer(upper_->redoButton())](bool enabled) {
        if (button) {
            button->setEnabled(enabled);
        }
    });
}

void ComposerToolsViewController::deactivateActiveTool()
{
    if (!activeToolType_) {
        return;
    }
    const auto tool = toolOfType(*activeToolType_);
    const auto index = static_cast<std::size_t>(rawValue(*activeToolType_));
    activeToolType_.reset();
    if (!tool) {
        return;
    }
    if (index < toolButtons_.size()) {
        toolButtons_[index]->setSelected(false);
    }
    canvas_->removeGestureRecognizers(tool->gestureRecognizers());
    canvas_->overlayView()->drawingDelegate.reset();
    canvas_->overlayView()->update();
    canvas_->rendererOptions = metal_globals::RendererOptions();
    for (auto* disposable : { &undoDisposable_, &redoDisposable_ }) {
        if (*disposable) {
            (*disposable)->dispose();
            disposable->reset();
        }
    }
    if (const auto panel = tool->toolViewController()) {
        panel->view()->hide();
    }
    tool->didDeactivate();
}

void ComposerToolsViewController::forwardUndoOperation(ComposedElementToolUndoOperation operation)
{
    if (!activeToolType_) {
        return;
    }
    if (const auto tool = toolOfType(*activeToolType_)) {
        tool->undoSubject().onNext(operation);
    }
}

void ComposerToolsViewController::finish()
{
    if (isFinished_) {
        return;
    }
    isFinished_ = true;
    model::ComposedElement layer = originalComposedElement_;
    bool changed = false;
    for (const auto& tool : composedElementTools_) {
        auto [updated, didChange] = tool->update(layer);
        layer = std::move(updated);
        changed = changed || didChange;
    }
    if (originalComposedElement_.element.isCameraElement()) {
        camera::Camera::shared().detachRenderableView(canvas_->metalView());
    }
    result_.onNext(changed ? std::optional(std::move(layer)) : std::nullopt);
    result_.onCompleted();
}

QTransform ComposerToolsViewController::transitionTargetTransform() const
{
    QWidget* canvasView = canvas_->view();
    QWidget* root = canvasContainerView_ ? canvasContainerView_->parentWidget() : canvasView;
    const QRect rect(canvasView->mapTo(root, QPoint(0, 0)), canvasView->size());
    const bool mirrored = originalComposedElement_.element.isCameraElement()
        && camera::Camera::shared().activeCaptureDevicePosition() == model::CaptureDevicePosition::front;
    const auto bounds = worker::elementBounds(originalComposedElement_.element);
    const auto start = originalComposedElement_.renderingModel
        ? originalComposedElement_.renderingModel->transformAndOpacity(0)
        : std::nullopt;
    const QRectF box = bounds && start ? start->first.mapRect(*bounds) : QRectF();
    const double margin = Constants::standardMargin;
    double scale = 1;
    if (box.width() > 0 && box.height() > 0) {
        scale = std::min((rect.width() - 2 * margin) / box.width(), (rect.height() - 2 * margin) / box.height());
    }
    const QPointF center = QRectF(rect).center();
    return worker::elementTransform(originalComposedElement_.element)
        * QTransform::fromScale(mirrored ? -scale : scale, scale) * QTransform::fromTranslate(center.x(), center.y());
}

std::optional<animated_transitioning::AnimatedTransitioningElement>
ComposerToolsViewController::animatedTransitioningElement() const
{
    // A bare copy of the layer: its element and worker, still, at the origin.
    model::ComposedElement copy(0, std::nullopt, std::nullopt, originalComposedElement_.element, QUuid::createUuid(),
        false, 0, nullptr, nullptr,
        std::make_shared<rendering_model::SegmentedRenderingModel>(1, QTransform(), QPointF(0, 0)), 0, std::nullopt, 0,
        originalComposedElement_.worker);
    return animated_transitioning::AnimatedTransitioningElement::composedElement(std::move(copy));
}

void ComposerToolsViewController::animatedTransitioningWillBegin(bool isPresenting)
{
    if (!isPresenting) {
        canvas_->view()->hide();
    }
}

} // namespace composer_tools
