// The editor's controls, keys and size classes: what each button, gesture and key of the editor does.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerTimelineViewManager.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/DirectionalPanGestureRecognizer.hpp>
#include <ComposerView/LivePdfPages.hpp>
#include <ComposerView/ProjectLockManager.hpp>

#include "ViewAlpha.hpp"

#include <Common/Constants.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <HelpView/HelpViewController.hpp>
#include <Record/RecordVideoManager.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/ui/NavigationController.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <QGraphicsOpacityEffect>
#include <QShortcut>

#include <chrono>

namespace composer_view {

namespace {

using composer_view_model::UndoOperation;
using platform::reactive::Unit;

constexpr double expandDuration = 0.25;
// A press shorter than this is a tap: it latches the expansion.
constexpr double latchingPressSeconds = 0.15;

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

void ComposerViewController::bindControls()
{
    const auto weak = weak_from_this();
    const auto withEditor = [weak](auto operation) {
        return [weak, operation](auto&&...) {
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                operation(*self);
            }
        };
    };
    QObject::connect(expandButton_, &QAbstractButton::pressed, this,
        withEditor([](ComposerViewController& self) { self.expandTimelineOnPress(); }));
    // Qt reports a release inside, outside or cancelled alike.
    QObject::connect(expandButton_, &QAbstractButton::released, this,
        withEditor([](ComposerViewController& self) { self.collapseTimelineOnRelease(); }));
    QObject::connect(tutorialHelpButton_, &QAbstractButton::clicked, this,
        withEditor([](ComposerViewController& self) { self.showTutorialHelp(); }));
    upperToolViewController_->backButtonObservable()
        .subscribe(withEditor([](ComposerViewController& self) { self.goBack(); }))
        .disposed(disposeBag_);
    upperToolViewController_->undoButtonObservable()
        .subscribe(withEditor([](ComposerViewController& self) { self.sendUndoOperation(UndoOperation::undo); }))
        .disposed(disposeBag_);
    upperToolViewController_->redoButtonObservable()
        .subscribe(withEditor([](ComposerViewController& self) { self.sendUndoOperation(UndoOperation::redo); }))
        .disposed(disposeBag_);
    upperToolViewController_->captureButtonObservable()
        .subscribe(withEditor([](ComposerViewController& self) { self.captureAfterHidingChooser(); }))
        .disposed(disposeBag_);
    lowerToolViewController_->playButtonObservable()
        .subscribe(withEditor([](ComposerViewController& self) { self.playAfterHidingChooser(); }))
        .disposed(disposeBag_);
    upperToolViewController_->helpButtonObservable()
        .subscribe(withEditor([](ComposerViewController& self) { self.showHelp(); }))
        .disposed(disposeBag_);
    if (isSimpleUIStyle_) {
        for (const auto& button : simpleAddButtons_) {
            const std::int64_t tag = button->property("tag").toLongLong();
            QObject::connect(button, &QAbstractButton::clicked, this,
                [this, tag] { selectLayerAndShowChooserSubject_.onNext(tag); });
        }
    } else {
        // Dragging on the lower toolbar resizes the timeline; a tap toggles its single-row mode.
        QWidget* lowerToolbar = lowerToolViewController_->view();
        auto* resize = new DirectionalPanGestureRecognizer(lowerToolbar);
        resize->setDirection(DirectionalPanGestureRecognizerDirection::vertical);
        resize->attach(lowerToolbar);
        QObject::connect(resize, &platform::ui::GestureRecognizer::action, this,
            [weak, resize](platform::ui::GestureState state) {
                if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                    self->timelineViewManager_->handleCursorHandlePan(state, resize->location(self->view()).y());
                }
            });
        auto* tap = new platform::ui::TapGestureRecognizer(lowerToolbar);
        tap->attach(lowerToolbar);
        QObject::connect(tap, &platform::ui::GestureRecognizer::action, this, [weak](platform::ui::GestureState state) {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            if (self && state == platform::ui::GestureState::ended) {
                self->timelineViewManager_->toggleSingleLayerMode();
            }
        });
    }
    addEdgePan();
    addKeyCommands();
}

void ComposerViewController::addKeyCommands()
{
    QWidget* root = view();
    root->setFocusPolicy(Qt::StrongFocus);
    const auto add = [this, root](const QKeySequence& keys, auto handler) {
        auto* shortcut = new QShortcut(keys, root);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, handler);
    };
    add(QKeySequence(Qt::Key_Right), [this] { handleRightArrowKey(); });
    add(QKeySequence(Qt::Key_Left), [this] { handleLeftArrowKey(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { sendUndoOperation(UndoOperation::undo); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { sendUndoOperation(UndoOperation::redo); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { sendUndoOperation(UndoOperation::redo); });
    add(QKeySequence(Qt::Key_F1), [this] { showHelp(); });
    add(QKeySequence(Qt::Key_Space), [this] { playAfterHidingChooser(); });
    add(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { goBack(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] { showChooser(); });
}

void ComposerViewController::viewDidAppear(bool animated)
{
    platform::ui::ViewController::viewDidAppear(animated);
    view()->setFocus(Qt::OtherFocusReason);
    watchApplication();
    // A tutorial project shows its page when it first opens.
    if (!hasAppeared_ && isTutorial_) {
        tutorialHelpButton_->show();
        showTutorialHelp();
    }
    hasAppeared_ = true;
    if (const auto player = help_view::FloatingViewController::current()) {
        player->setReferenceView(sizingView_);
    }
}

void ComposerViewController::expandTimelineOnPress()
{
    const model::CompositionDocument document = viewModel_->document();
    if (metrics_.timelineHeight >= common::Constants::timelineExpandedHeight) {
        return;
    }
    expandButton_->setSelected(true);
    for (const auto& button : simpleAddButtons_) {
        if (button->property("tag").toLongLong() != document.selectedLayerIndex) {
            setAlpha(button, 0);
            button->show();
        }
    }
    expandButtonTimestamp_ = secondsNow();
    animateTimelineHeight(common::Constants::timelineExpandedHeight, true);
}

void ComposerViewController::collapseTimelineOnRelease()
{
    if (!isSimpleUIStyle_ || !traitCollection().isVerticallyCompact()) {
        expandButton_->setSelected(false);
        return;
    }
    if (metrics_.timelineHeight <= common::Constants::timelineCompactHeight) {
        return;
    }
    const bool isLongPress = !expandButtonTimestamp_ || secondsNow() - *expandButtonTimestamp_ >= latchingPressSeconds;
    expandButtonTimestamp_.reset();
    if (!isLongPress) {
        return;
    }
    expandButton_->setSelected(false);
    animateTimelineHeight(common::Constants::timelineCompactHeight, false);
}

void ComposerViewController::animateTimelineHeight(double target, bool fadingIn)
{
    // A release during the expansion collapses from where the timeline stands: the older animation stops.
    const std::uint64_t animation = ++timelineHeightAnimation_;
    isAnimatingTimelineHeight_ = true;
    const double start = metrics_.timelineHeight;
    const std::int64_t selectedRow = viewModel_->document().selectedLayerIndex;
    const auto weak = weak_from_this();
    const auto fadingButtons = [weak, selectedRow] {
        std::vector<platform::ui::Button*> buttons;
        if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
            for (const auto& button : self->simpleAddButtons_) {
                if (button->property("tag").toLongLong() != selectedRow) {
                    buttons.push_back(button);
                }
            }
        }
        return buttons;
    };
    viewModel_->animate(
        expandDuration,
        [weak, animation, start, target, fadingIn, fadingButtons](double progress) {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            if (!self || self->timelineHeightAnimation_ != animation) {
                return;
            }
            self->metrics_.timelineHeight = (target - start) * progress + start;
            self->layOutViews();
            for (auto* button : fadingButtons()) {
                setAlpha(button, fadingIn ? progress : 1 - progress);
            }
        },
        [weak, animation, fadingIn, fadingButtons] {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            if (!self || self->timelineHeightAnimation_ != animation) {
                return;
            }
            self->isAnimatingTimelineHeight_ = false;
            if (!fadingIn) {
                for (auto* button : fadingButtons()) {
                    button->hide();
                    setAlpha(button, 1);
                }
            }
            self->viewModel_->undoSubject().onNext(UndoOperation::pulse);
        });
}

void ComposerViewController::showTutorialHelp()
{
    auto help = std::make_shared<help_view::HelpViewController>(
        QStringLiteral("tutorial"), QSize(540, 480), platform::ui::PresentationStyle::none);
    help->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    platform::ui::PopoverOptions& popover = help->popoverOptions();
    popover.permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::up);
    popover.sourceView = tutorialHelpButton_;
    popover.sourceRect = tutorialHelpButton_->rect();
    popover.passthroughViews = { lowerToolViewController_->playButton() };
    // The tutorial's page, docked at a side, would hide part of the tip.
    if (const auto player = help_view::FloatingViewController::current()) {
        popover.avoidedViews = { player->view() };
    }
    adoptPopoverRule(*help);
    present(help, true);
}

void ComposerViewController::showHelp()
{
    auto help = std::make_shared<help_view::HelpViewController>(
        help_view::HelpViewController::helpPageName(traitCollection()), std::nullopt,
        platform::ui::PresentationStyle::fullScreen);
    auto navigation = std::make_shared<platform::ui::NavigationController>(help);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::pageSheet);
    present(navigation, true);
}

void ComposerViewController::playAfterHidingChooser()
{
    const auto weak = weak_from_this();
    hideEmbeddedChooser().then([weak] {
        if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
            self->togglePlayback();
        }
    });
}

void ComposerViewController::captureAfterHidingChooser()
{
    const auto weak = weak_from_this();
    hideEmbeddedChooser().then([weak] {
        if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
            self->capture();
        }
    });
}

void ComposerViewController::sendUndoOperation(UndoOperation operation)
{
    if (!projectLockManager_ || projectLockManager_->alertIfLocked()) {
        return;
    }
    viewModel_->undoSubject().onNext(operation);
}

void ComposerViewController::handleRightArrowKey()
{
    stepPdfPages(true);
}

void ComposerViewController::handleLeftArrowKey()
{
    stepPdfPages(false);
}

void ComposerViewController::stepPdfPages(bool forward)
{
    // Recording takes its own position, playback its tick; idle, the turn is recorded in the project.
    std::optional<double> position = playTick_;
    if (recordVideoManager_) {
        position = recordVideoManager_->currentTick();
    }
    if (!position) {
        pdfPageAdvanceSubject_.onNext(forward);
        return;
    }
    turnPdfPagesLive(viewModel_->document().composition, static_cast<std::int64_t>(*position), forward);
}

void ComposerViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    platform::ui::ViewController::traitCollectionDidChange(previous);
    const platform::ui::TraitCollection traits = traitCollection();
    if (traits.appearance != previous.appearance) {
        applyColors(traits.appearance);
    }
    if (traits.horizontalSizeClass == previous.horizontalSizeClass
        && traits.verticalSizeClass == previous.verticalSizeClass) {
        return;
    }
    updateBarHeights(traits);
    updateEmbeddedChooser();
    updateExpandButtonSelection();
    updateSimpleAddButtonsVisibility(viewModel_->document(), traits.isVerticallyCompact());
    canvasViewManager_->setNeedsUpdateTransforms();
}

void ComposerViewController::updateBarHeights(const platform::ui::TraitCollection& traits)
{
    const ComposerBarHeights heights = composerBarHeights(traits.horizontalSizeClass, traits.verticalSizeClass,
        platform::ui::NavigationController::barHeight, isSimpleUIStyle_);
    metrics_.upperToolViewHeight = heights.upperToolViewHeight;
    metrics_.lowerToolViewHeight = heights.lowerToolViewHeight;
    if (metrics_.hasComposedElementTools) {
        metrics_.composedElementToolsHeight = heights.composedElementToolsHeight;
        if (metrics_.timelineBottom < 0) {
            metrics_.timelineBottom = -heights.composedElementToolsHeight;
        }
    }
    metrics_.timelineHeight = heights.timelineHeight;
    metrics_.expandLeading = heights.expandLeading;
    expandButtonView_->setVisible(heights.showsExpandButton);
}

void ComposerViewController::updateExpandButtonSelection()
{
    expandButton_->setSelected(isSimpleUIStyle_ && traitCollection().isVerticallyCompact()
        && metrics_.timelineHeight > common::Constants::timelineCompactHeight);
}

} // namespace composer_view
