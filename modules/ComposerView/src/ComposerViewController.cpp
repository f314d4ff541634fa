#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposedElementDurationViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerTimelineViewManager.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/EditorCamera.hpp>
#include <ComposerView/EditorToolbarActions.hpp>
#include <ComposerView/ProjectLockManager.hpp>
#include <ComposerView/TimelineBackgroundView.hpp>
#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include "EditorColors.hpp"

#include <AppSettings/AppSettings.hpp>
#include <AppSettings/ExportCapabilities.hpp>
#include <Camera/Camera.hpp>
#include <Camera/ViewSizeFollower.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Common/Alert.hpp>
#include <Common/PermissionRequests.hpp>
#include <Common/Cancellation.hpp>
#include <Common/Constants.hpp>
#include <Common/LocalizedString.hpp>
#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>
#include <CompositionLoader/CompositionLoader.hpp>
#include <DisplayLink/DisplayLinkRunner.hpp>
#include <Record/CaptureImageManager.hpp>
#include <Record/RecordVideoManager.hpp>
#include <AudioPlayer/AudioPlayer.hpp>
#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <ProjectSettingsView/ProjectSettingsChangeType.hpp>
#include <Worker/PersonSegmentationProvider.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/TextElementWorker.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace composer_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::UndoOperation;
using platform::reactive::Observable;
using platform::reactive::Unit;

// An action that keeps the document and reports the mutation.
ComposerStateAction reportingAction(ComposerStateMutation mutation)
{
    return { [mutation](const ComposerState& state) {
        return std::optional(ComposerState { state.document, mutation, {}, {} });
    } };
}

bool isOneOf(ComposerStateMutation mutation, std::initializer_list<ComposerStateMutation> kinds)
{
    return std::find(kinds.begin(), kinds.end(), mutation) != kinds.end();
}

std::vector<model::LoadStatus> loadStatuses(const memory_manager::MemoryManager& manager)
{
    std::vector<model::LoadStatus> statuses;
    statuses.reserve(manager.loadables().size());
    for (const auto& loadable : manager.loadables()) {
        statuses.push_back(loadable->loadStatus());
    }
    return statuses;
}

// A focused add button is pressed with Return or Enter: Space stays the editor's play key whatever was clicked
// last, and a row is still picked from the keyboard by Tab to its add button.
class AddButtonReturn final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && key->modifiers() == Qt::NoModifier) {
                static_cast<QAbstractButton*>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const composition_loader::CacheImagesException& exception) {
        return exception.code() == composition_loader::CacheImagesError::loadCanceled;
    } catch (...) {
        return false;
    }
}

namespace editor_keys {
inline constexpr const char* loadFailure = "editor.load-failure.message";
} // namespace editor_keys

} // namespace

ComposerViewController::ComposerViewController(
    model::CompositionDocument document, QString storeIdentifier, record::RecordingServices recording)
    : recordingServices(std::move(recording))
    , storeIdentifier_(std::move(storeIdentifier))
{
    isProjectTemporary_ = storeIdentifier_ != persistent_store::PersistentStore::shared().mainStoreIdentifier();
    isTutorial_ = document.isTutorial;
    const app_settings::AppSettings& settings = app_settings::AppSettings::shared();
    isAdvancedCanvas_ = settings.composerCapability() == model::ComposerCapability::pathing
        || settings.composerCapability() == model::ComposerCapability::keyframe;
    isSimpleUIStyle_ = settings.composerUIStyle() == model::ComposerUIStyle::simple;

    memoryManager_ = std::make_shared<memory_manager::MemoryManager>();
    memoryManager_->setComposition(document.composition);
    makeViews(document);

    composedElementToolsViewController_
        = std::make_shared<composed_element_tools_view::ComposedElementToolsViewController>(isSimpleUIStyle_);
    canvasViewController_
        = std::make_shared<CanvasViewController>(app_settings::exportSupportsTransparency(document, settings));
    timelineViewController_ = std::make_shared<TimelineViewController>(isSimpleUIStyle_);
    timelineViewController_->view(); // the lower toolbar follows its cursor
    if (isSimpleUIStyle_) {
        QObject::connect(&timelineViewController_->backgroundView(), &TimelineBackgroundView::stripesMoved,
            simpleAddButtonsView_, [this] { placeSimpleAddButtons(); });
    }
    upperToolViewController_ = std::make_shared<ComposerUpperToolViewController>(isAdvancedCanvas_);
    lowerToolViewController_ = std::make_shared<ComposerLowerToolViewController>(
        timelineViewController_->cursorView(), isSimpleUIStyle_);
    durationViewController_ = std::make_shared<ComposedElementDurationViewController>();
    timelineViewManager_ = std::make_unique<ComposerTimelineViewManager>(timelineViewController_,
        TimelineHeight { [this] { return metrics_.timelineHeight; },
            [this](double height) {
                metrics_.timelineHeight = height;
                layOutViews();
            },
            [this] { return metrics_.rootSize.height(); } },
        isSimpleUIStyle_);
    canvasViewManager_ = ComposerCanvasViewManager::create(canvasViewController_.get(), isAdvancedCanvas_);

    auto sources = stateActionSources(document);
    upperToolViewController_->setCameraToggleButtonHidden(!worker::containsCameraElement(document.composition), false);
    lastSavedDocument_ = document;
    // The first state carries a scratch marker, so it is not taken for a finished edit.
    ComposerState initial { std::move(document), ComposerStateMutation::stateInitialized,
        composer_view_model::scratchMarker(), {} };
    // Autosaves write where the editor's other saves do.
    composer_view_model::ViewModelEnvironment environment { composer_view_model::mainQueueClock(),
        [weak = self_](const model::CompositionDocument& written) {
            const auto editor = weak->lock();
            (editor ? editor->savingServices : ProjectSavingServices {}).resolved().writeDocument(written);
        } };
    viewModel_
        = composer_view_model::ComposerViewModel::create(QString::fromLatin1(composer_view_model::mainViewModelLabel),
            std::move(initial), std::move(sources), std::move(environment));
}

ComposerViewController::~ComposerViewController()
{
    if (loadCanceler_) {
        loadCanceler_->cancel();
    }
}

void ComposerViewController::makeViews(const model::CompositionDocument& document)
{
    pendingViews_ = std::make_unique<QWidget>();
    QWidget* holder = pendingViews_.get();

    sizingView_ = new QWidget(holder);
    sizingView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    canvasContainerView_ = new QWidget(holder);
    upperToolContainerView_ = new QWidget(holder);
    lowerToolContainerView_ = new QWidget(holder);
    timelineContainerView_ = new QWidget(holder);
    if (isSimpleUIStyle_) {
        composedElementToolsContainerView_ = new QWidget(holder);
    }
    expandButtonView_ = new QWidget(holder);
    expandButton_ = new platform::ui::Button(expandButtonView_);
    expandButton_->setImage(platform::ui::namedImage(QStringLiteral("btn_timeline_expand")));
    expandButton_->setSelectedImage(platform::ui::namedImage(QStringLiteral("btn_timeline_collapse")));
    expandButton_->setToolTip(QStringLiteral("Expand the timeline"));

    // One add button a row, each placed beside its row's stripe as the timeline lays out and scrolls.
    simpleAddButtonsView_ = new QWidget(holder);
    auto* pressWithReturn = new AddButtonReturn(simpleAddButtonsView_);
    for (std::int64_t index = 0; index < std::max<std::int64_t>(simpleStyleRowCount(document), 0); ++index) {
        auto* button = new platform::ui::Button(simpleAddButtonsView_);
        button->setImage(platform::ui::namedImage(QStringLiteral("btn_add_original")));
        button->setCheckable(true);
        button->setProperty("tag", static_cast<qlonglong>(index));
        button->setToolTip(QStringLiteral("Add to row %1").arg(index + 1));
        QObject::connect(button, &QAbstractButton::toggled, button, [button](bool selected) {
            button->setImage(platform::ui::namedImage(
                selected ? QStringLiteral("btn_add") : QStringLiteral("btn_add_original")));
        });
        button->installEventFilter(pressWithReturn);
        simpleAddButtons_.emplace_back(button);
    }

    for (auto* mask : { &leftMaskView_, &rightMaskView_, &topMaskView_, &bottomMaskView_ }) {
        *mask = new QWidget(holder);
    }

    tutorialHelpButton_ = new platform::ui::Button(holder);
    tutorialHelpButton_->setText(QStringLiteral("Tutorial"));
    tutorialHelpButton_->setFont(platform::ui::systemFont(17));
    tutorialHelpButton_->setStyleSheet(
        QStringLiteral("background-color: rgba(255, 255, 255, 204); border-radius: 16px; padding: 0 12px;"));
    tutorialHelpButton_->hide();

    applyColors(platform::ui::currentAppearance());

    metrics_.hasComposedElementTools = isSimpleUIStyle_;
    metrics_.composedElementToolsHeight = isSimpleUIStyle_ ? composedElementToolsHeight : 0;
}

void ComposerViewController::applyColors(platform::ui::Appearance appearance)
{
    const QColor panel = requiredColor("standardPanelBackground", appearance);
    const QColor background = requiredColor("standardBackground", appearance);
    const QColor tint = requiredColor("standardButton", appearance);
    fillBackground(expandButtonView_, panel);
    expandButton_->setTintColor(tint);
    for (const auto& button : simpleAddButtons_) {
        button->setTintColor(tint);
        fillBackground(button, panel);
    }
    for (QWidget* mask : { leftMaskView_.data(), rightMaskView_.data(), topMaskView_.data(), bottomMaskView_.data() }) {
        fillBackground(mask, background);
    }
    tutorialHelpButton_->setTitleColor(tint);
    applyChooserColors(appearance);
}

std::vector<platform::ui::Button*> ComposerViewController::stackedAddButtons() const
{
    std::vector<platform::ui::Button*> buttons;
    for (auto row = simpleAddButtons_.rbegin(); row != simpleAddButtons_.rend(); ++row) {
        buttons.push_back(*row);
    }
    return buttons;
}

void ComposerViewController::placeSimpleAddButtons()
{
    const TimelineBackgroundView& stripes = timelineViewController_->backgroundView();
    const std::vector<platform::ui::Button*> topRowFirst = stackedAddButtons();
    for (std::size_t row = 0; row < topRowFirst.size(); ++row) {
        const std::optional<QRectF> stripe = stripes.stripeFrame(row);
        if (stripe) {
            topRowFirst[row]->setGeometry(
                QRectF(0, stripe->y(), simpleAddButtonsView_->width(), stripe->height()).toAlignedRect());
        }
    }
}

std::vector<ComposerViewController::ActionStream> ComposerViewController::stateActionSources(
    const model::CompositionDocument& document)
{
    std::vector<ActionStream> sources;
    if (isSimpleUIStyle_) {
        // A row's add button selects the row; a locked project says so instead.
        sources.push_back(selectLayerAndShowChooserSubject_.asObservable()
                              .map([weak = self_](std::int64_t row) {
                                  if (const auto self = weak->lock()) {
                                      self->showChooser();
                                  }
                                  return row;
                              })
                              .filter([weak = self_](std::int64_t) {
                                  const auto self = weak->lock();
                                  return !self || !self->projectLockManager_ || !self->projectLockManager_->alertIfLocked();
                              })
                              .map([](std::int64_t row) { return selectingLayerAction(row); }));
    }
    // The first layout turns the first state into a clean one.
    sources.push_back(firstLayoutSubject_.asObservable().take(1).map(
        [](Unit) { return reportingAction(ComposerStateMutation::stateInitialized); }));
    // The subject is the editor's own: the editor exists when it fires.
    sources.push_back(editorReadySubject_.asObservable().take(1).flatMap(
        [this, document](Unit) { return loadCompositionForEditing(document); }));
    sources.push_back(imageSettingsSubject_.asObservable().map(
        [](const ImageSettingsChoice& settings) { return imageSettingsAction(settings); }));
    sources.push_back(
        pdfPageAdvanceSubject_.asObservable().map([](bool forward) { return pdfPageAdvanceAction(forward); }));
    sources.push_back(resetDrawingSequenceAnchorSubject_.asObservable().map(
        [](const DrawingSequenceResult& saved) { return replacingDrawingSequenceAction(saved.first, saved.second); }));
    sources.push_back(addAssetSubject_.asObservable().flatMap([weak = self_](const asset_info::AssetInfo& asset) {
        const auto self = weak->lock();
        return self ? self->makeAddAssetAction(asset) : Observable<ComposerStateAction>::empty();
    }));
    sources.push_back(toolButtonStateActions());
    sources.push_back(editButtonStateActions());
    sources.push_back(projectSettingsStateActions());
    for (const auto& stream : canvasViewManager_->stateObservables()) {
        sources.push_back(stream);
    }
    for (const auto& stream : timelineViewManager_->stateObservables()) {
        sources.push_back(stream);
    }
    for (const auto& stream : composedElementToolsViewController_->stateObservables()) {
        sources.push_back(stream);
    }
    for (const auto& stream : durationViewController_->stateObservables()) {
        sources.push_back(stream);
    }
    sources.push_back(
        upperToolViewController_->captureTypeObservable().map([](model::CaptureType type) { return captureTypeAction(type); }));
    sources.push_back(upperToolViewController_->cameraToggleButtonObservable().map(
        [](Unit) { return cameraToggleAction(); }));
    sources.push_back(
        upperToolViewController_->resetViewButtonObservable().map([](Unit) { return resetViewAction(); }));
    return sources;
}

ComposerViewController::ActionStream ComposerViewController::loadCompositionForEditing(
    const model::CompositionDocument& document)
{
    const auto weak = weak_from_this();
    return Observable<ComposerStateAction>::create([weak, document](
                                                       platform::reactive::Observer<ComposerStateAction> observer) {
        const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
        if (!self) {
            return platform::reactive::Disposable::empty();
        }
        auto canceler = std::make_shared<common::Canceler>();
        self->loadCanceler_ = canceler;
        const auto finish = [weak, canceler] {
            if (const auto editor = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                if (editor->loadCanceler_ == canceler) {
                    editor->loadCanceler_.reset();
                }
            }
        };
        const auto deliver = [observer] {
            observer.onNext(reportingAction(ComposerStateMutation::editorReady));
            observer.onCompleted();
        };
        composition_loader::CompositionLoader::standard()
            .load(document, *self->view(), canceler)
            .then([weak, tick = static_cast<double>(document.playheadTick)] {
                const auto editor = std::static_pointer_cast<ComposerViewController>(weak.lock());
                if (!editor) {
                    return platform::async::Promise<std::vector<model::LoadResult>>::resolved({});
                }
                return editor->memoryManager_->prepare(tick);
            })
            .then([deliver, finish](const std::vector<model::LoadResult>&) {
                finish();
                deliver();
            })
            .catchError([weak, deliver, finish](std::exception_ptr error) {
                finish();
                const auto editor = std::static_pointer_cast<ComposerViewController>(weak.lock());
                // Leaving cancels the loading: nothing to tell. Otherwise the failure is shown and the editor
                // opens all the same; what failed to load draws nothing and can be removed.
                if (!editor || isCancellation(error)) {
                    return;
                }
                editor->showLoadFailure(error);
                deliver();
            });
        return platform::reactive::Disposable::empty();
    });
}

void ComposerViewController::showLoadFailure(const std::exception_ptr& error)
{
    openAlert(common::failureAlert(editor_keys::loadFailure, QStringLiteral("Loading the project's elements failed"), error),
        view());
}

void ComposerViewController::viewDidLoad()
{
    *self_ = std::static_pointer_cast<ComposerViewController>(shared_from_this());
    fillBackground(view(), Qt::black);
    installViews();
    bindControls();
    bindViewModel();
    acceptDroppedFiles();
}

void ComposerViewController::installViews()
{
    QWidget* root = view();
    for (QWidget* each : { sizingView_.data(), canvasContainerView_.data(), upperToolContainerView_.data(),
             lowerToolContainerView_.data(), timelineContainerView_.data() }) {
        each->setParent(root);
        each->show();
    }
    if (composedElementToolsContainerView_) {
        composedElementToolsContainerView_->setParent(root);
        composedElementToolsContainerView_->show();
        addChild(composedElementToolsViewController_);
        composedElementToolsViewController_->view()->setParent(composedElementToolsContainerView_);
        composedElementToolsViewController_->view()->show();
    }
    expandButtonView_->setParent(root);
    expandButtonView_->show();
    simpleAddButtonsView_->setParent(root);
    simpleAddButtonsView_->setVisible(isSimpleUIStyle_);
    tutorialHelpButton_->setParent(root);
    tutorialHelpButton_->setVisible(isTutorial_);
    for (QWidget* mask : { leftMaskView_.data(), rightMaskView_.data(), topMaskView_.data(), bottomMaskView_.data() }) {
        mask->setParent(root);
        mask->show();
    }
    pendingViews_.reset();

    const std::pair<std::shared_ptr<platform::ui::ViewController>, QWidget*> children[] = {
        { canvasViewController_, canvasContainerView_ },
        { timelineViewController_, timelineContainerView_ },
        { lowerToolViewController_, lowerToolContainerView_ },
        { upperToolViewController_, upperToolContainerView_ },
    };
    for (const auto& [child, container] : children) {
        addChild(child);
        child->view()->setParent(container);
        child->view()->show();
    }
    root->installEventFilter(this);
    updateBarHeights(traitCollection());
    updateEmbeddedChooser();
}

void ComposerViewController::layOutViews()
{
    if (!isViewLoaded()) {
        return;
    }
    QWidget* root = view();
    metrics_.rootSize = root->size();
    layout_ = composerScreenLayout(metrics_);
    const auto place = [](QWidget* view, const QRectF& frame) {
        if (view != nullptr) {
            view->setGeometry(frame.toRect());
        }
    };
    place(sizingView_, layout_.sizingView);
    place(canvasContainerView_, layout_.canvasContainerView);
    place(upperToolContainerView_, layout_.upperToolContainerView);
    place(lowerToolContainerView_, layout_.lowerToolContainerView);
    place(timelineContainerView_, layout_.timelineContainerView);
    place(composedElementToolsContainerView_, layout_.composedElementToolsContainerView);
    place(expandButtonView_, layout_.expandButtonView);
    place(expandButton_, QRectF(QPointF(0, 0), layout_.expandButtonView.size()));
    place(simpleAddButtonsView_, layout_.simpleAddButtonsView);
    place(leftMaskView_, layout_.leftMaskView);
    place(rightMaskView_, layout_.rightMaskView);
    place(topMaskView_, layout_.topMaskView);
    place(bottomMaskView_, layout_.bottomMaskView);
    const double tutorialWidth = std::max<double>(
        ComposerScreenLayout::tutorialButtonMinimumWidth, tutorialHelpButton_->sizeHint().width());
    place(tutorialHelpButton_,
        QRectF(layout_.tutorialHelpButtonTopCenter.x() - tutorialWidth / 2, layout_.tutorialHelpButtonTopCenter.y(),
            tutorialWidth, ComposerScreenLayout::tutorialButtonHeight));
    for (QWidget* container : { canvasContainerView_.data(), timelineContainerView_.data(),
             lowerToolContainerView_.data(), upperToolContainerView_.data(), composedElementToolsContainerView_.data() }) {
        if (container != nullptr) {
            for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                child->setGeometry(container->rect());
            }
        }
    }
    lowerToolViewController_->followCursor();
    layOutChooser();
    if (!hasLaidOut_ && !root->size().isEmpty()) {
        hasLaidOut_ = true;
        firstLayoutSubject_.onNext(Unit {});
    }
}

bool ComposerViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Escape that no control took closes the add-asset menu first, wherever it was opened from.
    if (watched == view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && isEmbeddedChooserShown()) {
        hideEmbeddedChooser().catchError([](const std::exception_ptr&) {});
        return true;
    }
    // The layer panel's keys (Delete, Ctrl+X, C and V, Escape) act on the selected layer from wherever in the
    // editor the keyboard is, once no control there has taken them, not only after the panel has been clicked.
    if (watched == view() && event->type() == QEvent::KeyPress
        && composedElementToolsViewController_->handleKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == view() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        if (event->type() == QEvent::Resize) {
            followCameraAfterResize();
        }
        layOutViews();
        // The timeline places its cursor once its own size has arrived.
        platform::async::MainQueue::async([weak = weak_from_this()] {
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                self->lowerToolViewController_->followCursor();
            }
        });
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void ComposerViewController::bindViewModel()
{
    projectLockManager_ = ProjectLockManager::create(viewModel_, this);
    canvasViewManager_->setViewModel(viewModel_);
    canvasViewManager_->projectLockManager = projectLockManager_;
    canvasViewManager_->sizingView = sizingView_;
    canvasViewManager_->observeSizingView();
    canvasViewManager_->setEnabled(true);
    timelineViewManager_->setViewModel(viewModel_);
    timelineViewManager_->setProjectLockManager(projectLockManager_);
    lowerToolViewController_->setViewModel(viewModel_);
    const auto weak = weak_from_this();
    const auto withEditor = [weak](void (ComposerViewController::*operation)()) {
        return [weak, operation] {
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                ((*self).*operation)();
            }
        };
    };
    timelineViewManager_->toggleComposedElementTools = withEditor(&ComposerViewController::toggleComposedElementTools);
    timelineViewManager_->hideComposedElementTools = withEditor(&ComposerViewController::hideComposedElementTools);
    composedElementToolsViewController_->setViewModel(viewModel_);
    subscribeToStates();
    watchAutosaves();
    viewModel_->isEnabled = true;
    editorReadySubject_.onNext(Unit {});
}

void ComposerViewController::subscribeToStates()
{
    const auto weak = weak_from_this();
    const auto& states = viewModel_->stateObservable();
    const auto whileAlive = [weak](auto handler) {
        return [weak, handler](const ComposerState& state) {
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                handler(*self, state);
            }
        };
    };
    // The duration panel acts on its layer: it closes once a state leaves that layer unselected or removes it
    // (undo, delete). First, so that a new layer's panel below opens after the last one's closed.
    states.subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) {
        self.durationViewController_->documentChanged(state.document);
    })).disposed(disposeBag_);
    // A new picture or camera layer asks for its duration.
    states.filter([](const ComposerState& state) { return state.lastMutation == ComposerStateMutation::addAsset; })
        .subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) {
            const auto& layer = state.document.selectedComposedElement;
            if (layer && (layer->element.isImageElement() || layer->element.isCameraElement())) {
                self.showDurationPanel(*layer);
            }
        }))
        .disposed(disposeBag_);
    states
        .filter([weak](const ComposerState& state) {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            return self && self->canvasViewManager_->isEnabled()
                && isOneOf(state.lastMutation,
                    { ComposerStateMutation::editorReady, ComposerStateMutation::undo, ComposerStateMutation::addAsset,
                        ComposerStateMutation::deleteSelectedElement });
        })
        .subscribe(whileAlive(
            [](ComposerViewController& self, const ComposerState& state) { self.refreshLayerStructure(state.document); }))
        .disposed(disposeBag_);
    states
        .filter([](const ComposerState& state) {
            return isOneOf(state.lastMutation,
                { ComposerStateMutation::editorReady, ComposerStateMutation::cameraPositionModified,
                    ComposerStateMutation::captureTypeModified, ComposerStateMutation::projectSettingsModified });
        })
        .subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) { self.refreshForSettings(state); }))
        .disposed(disposeBag_);
    // The add buttons show only on the selected row while the timeline is collapsed. While the timeline expands
    // or collapses the other rows' buttons fade with it, and the animation's end decides.
    states
        .filter([weak](const ComposerState& state) {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            return self && !self->isAnimatingTimelineHeight_
                && isOneOf(state.lastMutation,
                    { ComposerStateMutation::editorReady, ComposerStateMutation::pulse, ComposerStateMutation::undo,
                        ComposerStateMutation::provisional });
        })
        .subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) {
            self.updateSimpleAddButtonsVisibility(
                state.document, self.metrics_.timelineHeight < common::Constants::timelineExpandedHeight);
        }))
        .disposed(disposeBag_);
    states
        .filter([](const ComposerState& state) {
            return isOneOf(state.lastMutation,
                { ComposerStateMutation::editorReady, ComposerStateMutation::pulse, ComposerStateMutation::undo,
                    ComposerStateMutation::provisional, ComposerStateMutation::composedElementMoved,
                    ComposerStateMutation::composedElementOpEnded, ComposerStateMutation::composedElementSelected,
                    ComposerStateMutation::composedElementTrimmed, ComposerStateMutation::setPlayheadTick,
                    ComposerStateMutation::timelineScrolled });
        })
        .subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) {
            auto* label = self.lowerToolViewController_->timeLabelView();
            if (label->tick() != state.document.playheadTick) {
                label->setTick(static_cast<int>(state.document.playheadTick));
            }
        }))
        .disposed(disposeBag_);
    // After an undo a text layer's mesh is laid out again for the restored text.
    states.filter([](const ComposerState& state) { return state.lastMutation == ComposerStateMutation::undo; })
        .subscribe([](const ComposerState& state) {
            const auto& selected = state.document.selectedComposedElement;
            const auto* text = selected ? selected->element.textElement() : nullptr;
            auto textWorker = selected ? std::dynamic_pointer_cast<worker::TextElementWorker>(selected->worker) : nullptr;
            if (text != nullptr && textWorker) {
                textWorker->setTextElement(*text, text->fontDescriptor);
            }
        })
        .disposed(disposeBag_);
    states.subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) { self.refreshMemory(state); }))
        .disposed(disposeBag_);
    if (isSimpleUIStyle_) {
        states
            .filter([](const ComposerState& state) {
                return isOneOf(state.lastMutation,
                    { ComposerStateMutation::editorReady, ComposerStateMutation::composedElementSelected });
            })
            .subscribe(whileAlive([](ComposerViewController& self, const ComposerState& state) {
                for (const auto& button : self.simpleAddButtons_) {
                    button->setChecked(button->property("tag").toLongLong() == state.document.selectedLayerIndex);
                }
            }))
            .disposed(disposeBag_);
    }
}

void ComposerViewController::refreshLayerStructure(const model::CompositionDocument& document)
{
    for (const auto& layer : document.composition.composedElements) {
        if (auto* provider = dynamic_cast<worker::PersonSegmentationProvider*>(layer.worker.get())) {
            provider->setPersonSegmentationEnabled(layer.isPersonSegmentationEnabled);
        }
    }
    updateCamera(document);
    updateCameraAttachment(document);
    canvasViewManager_->setNeedsUpdateTransforms();
    // After this state has reached every subscriber.
    platform::async::MainQueue::async([model = std::weak_ptr(viewModel_)] {
        if (const auto viewModel = model.lock()) {
            viewModel->undoSubject().onNext(UndoOperation::pulse);
        }
    });
}

void ComposerViewController::refreshForSettings(const ComposerState& state)
{
    using Change = project_settings_view::ProjectSettingsChangeType;
    const model::CompositionDocument& document = state.document;
    switch (state.lastMutation) {
    case ComposerStateMutation::editorReady:
        updateCamera(document);
        return;
    case ComposerStateMutation::cameraPositionModified:
        canvasViewManager_->setNeedsUpdateTransforms();
        updateCamera(document);
        return;
    case ComposerStateMutation::captureTypeModified:
        canvasViewManager_->setNeedsUpdateTransforms();
        updateCamera(document);
        updateCheckerboard(document);
        return;
    default:
        break;
    }
    const auto* change = std::any_cast<Change>(&state.scratchState);
    if (change == nullptr) {
        const bool transparent = app_settings::exportSupportsTransparency(document);
        if (canvasViewController_->isCheckerboardBackground != transparent) {
            updateCheckerboard(document);
        }
        return;
    }
    switch (*change) {
    case Change::aspectRatio:
    case Change::cameraDevice:
    case Change::orientation:
    case Change::outputResolution:
    case Change::videoCameraResolution:
        canvasViewManager_->setNeedsUpdateTransforms();
        updateCamera(document);
        break;
    case Change::captureType:
        canvasViewManager_->setNeedsUpdateTransforms();
        updateCamera(document);
        updateCheckerboard(document);
        break;
    case Change::imageFileFormat:
    case Change::videoFileFormat:
        updateCheckerboard(document);
        break;
    case Change::filename:
    case Change::gifFrameRate:
    case Change::locked:
    case Change::tags:
    case Change::title:
        break;
    }
}

void ComposerViewController::updateCheckerboard(const model::CompositionDocument& document)
{
    canvasViewController_->isCheckerboardBackground = app_settings::exportSupportsTransparency(document);
    canvasViewController_->updateBackground();
}

void ComposerViewController::updateCamera(const model::CompositionDocument& document)
{
    camera::Camera& camera = camera::Camera::shared();
    const EditorCameraPlan plan = editorCameraPlan(document, camera);
    if (canvasViewManager_->isMirrored != plan.isMirrored) {
        canvasViewManager_->isMirrored = plan.isMirrored;
        canvasViewManager_->setNeedsUpdateTransforms();
    }
    if (plan.device) {
        if (plan.preset) {
            camera.preferredVideoPreset = plan.preset;
        }
        const auto weak = weak_from_this();
        const model::CaptureType captureType = document.captureType;
        const bool segmented = worker::containsPersonSegmentedCamera(document.composition);
        common::requestCameraAndMicrophoneAccess()
            .then([needsConfiguration = plan.needsConfiguration, device = plan.device] {
                return needsConfiguration ? camera::Camera::shared().configureSession(device)
                                          : platform::async::Promise<void>::resolved();
            })
            .then([captureType, segmented] {
                camera::Camera& shared = camera::Camera::shared();
                shared.captureType = captureType;
                shared.setPersonSegmentationEnabled(segmented);
                shared.startRunning();
                return shared.awaitCaptureSize();
            })
            .then([weak] {
                if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                    self->viewModel_->undoSubject().onNext(UndoOperation::pulse);
                }
            })
            .catchError([](std::exception_ptr) {});
    } else {
        camera.stopRunning();
    }
    upperToolViewController_->updateCaptureButton(document.captureType, plan.hasCamera);
    upperToolViewController_->setCameraToggleButtonHidden(!plan.hasCamera, true);
}

void ComposerViewController::followCameraAfterResize()
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        return;
    }
    if (!cameraSizeFollower_) {
        cameraSizeFollower_ = std::make_unique<camera::ViewSizeFollower>();
    }
    cameraSizeFollower_->follow(camera::Camera::shared(), [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
            self->viewModel_->undoSubject().onNext(UndoOperation::pulse);
        }
    });
}

void ComposerViewController::updateCameraAttachment(const model::CompositionDocument& document)
{
    camera::Camera& camera = camera::Camera::shared();
    auto* metalView = canvasViewController_->metalView();
    const bool hasCamera = worker::containsCameraElement(document.composition);
    const bool attached = camera.isRenderableViewAttached(metalView);
    if (hasCamera && !attached) {
        camera.attachRenderableView(metalView);
    } else if (!hasCamera && attached) {
        camera.detachRenderableView(metalView);
    }
}

void ComposerViewController::showDurationPanel(const model::ComposedElement& layer)
{
    durationViewController_->show(layer, *this, canvasContainerView_,
        platform::ui::XAxisAnchor { lowerToolContainerView_.data(), platform::ui::XAxisAnchor::Edge::centerX },
        platform::ui::YAxisAnchor { lowerToolContainerView_.data(), platform::ui::YAxisAnchor::Edge::top });
}

void ComposerViewController::toggleComposedElementTools()
{
    if (isSimpleUIStyle_) {
        if (!isViewLoaded()) {
            return;
        }
        const double start = metrics_.timelineBottom;
        const double target = start < 0 ? 0 : -metrics_.composedElementToolsHeight;
        const auto weak = weak_from_this();
        viewModel_->animate(0.25, [weak, start, target](double progress) {
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                self->metrics_.timelineBottom = (target - start) * progress + start;
                self->layOutViews();
            }
        });
        return;
    }
    if (composedElementToolsViewController_->isVisible()) {
        composedElementToolsViewController_->hide().catchError([](std::exception_ptr) {});
        return;
    }
    composedElementToolsViewController_->excludedViews = { timelineViewController_->view() };
    composedElementToolsViewController_->includedViews = { simpleAddButtonsView_ };
    composedElementToolsViewController_->show(*this, canvasContainerView_, lowerToolContainerView_);
}

void ComposerViewController::hideComposedElementTools()
{
    if (isSimpleUIStyle_) {
        if (metrics_.timelineBottom < 0) {
            toggleComposedElementTools();
        }
        return;
    }
    if (composedElementToolsViewController_->isVisible()) {
        composedElementToolsViewController_->hide().catchError([](std::exception_ptr) {});
    }
}

platform::async::Promise<void> ComposerViewController::refreshMemory(const ComposerState& state)
{
    using Done = platform::async::Promise<void>;
    if (!canvasViewManager_->isEnabled()) {
        return Done::resolved();
    }
    const model::CompositionDocument& document = state.document;
    const double tick = static_cast<double>(document.playheadTick);
    const auto weak = weak_from_this();
    using Results = std::vector<model::LoadResult>;
    const auto ids = [](const Results& results) {
        std::vector<QUuid> loaded;
        for (const auto& result : results) {
            loaded.push_back(result.loadableId);
        }
        return loaded;
    };
    const auto withEditor = [weak](auto then) {
        return [weak, then](const Results& results) {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            return self ? then(*self, results) : Done::resolved();
        };
    };
    const auto drawThenThumbnails = withEditor([ids](ComposerViewController& self, const Results& results) {
        self.canvasViewController_->metalView()->draw();
        self.reloadThumbnails(ids(results));
        return Done::resolved();
    });
    switch (state.lastMutation) {
    case ComposerStateMutation::undo:
    case ComposerStateMutation::composedElementSplit:
    case ComposerStateMutation::deleteSelectedElement:
        memoryManager_->setComposition(document.composition);
        return memoryManager_->prepare(tick).then(
            withEditor([ids](ComposerViewController& self, const Results& results) {
                self.reloadThumbnails(ids(results));
                return self.renderCurrentState();
            }));
    case ComposerStateMutation::composedElementMoved:
    case ComposerStateMutation::composedElementTrimmed:
        if (isSimpleUIStyle_) {
            memoryManager_->setComposition(document.composition);
        } else if (document.selectedComposedElement) {
            memoryManager_->updateComposedElements({ *document.selectedComposedElement });
        } else {
            return Done::resolved();
        }
    {
        // The canvas manager has drawn this state's frame already, unless the camera draws the canvas: a second
        // frame is only worth its cost when the scrub loaded or dropped something.
        const std::vector<model::LoadStatus> before = loadStatuses(*memoryManager_);
        memoryManager_->scrub(tick);
        auto* metalView = canvasViewController_->metalView();
        if (camera::Camera::shared().isRenderableViewAttached(metalView) || loadStatuses(*memoryManager_) != before) {
            metalView->draw();
        }
        return Done::resolved();
    }
    case ComposerStateMutation::composedElementOpEnded:
        return memoryManager_->prepare(tick).then(drawThenThumbnails);
    case ComposerStateMutation::elementEdited:
        memoryManager_->setComposition(document.composition);
        return memoryManager_->prepare(tick).then(drawThenThumbnails);
    case ComposerStateMutation::addAsset:
        if (document.selectedComposedElement) {
            memoryManager_->updateComposedElements({ *document.selectedComposedElement });
            return memoryManager_->prepare(tick).then(drawThenThumbnails);
        }
        return Done::resolved();
    case ComposerStateMutation::timelineScrolled:
        memoryManager_->scrub(tick);
        return Done::resolved();
    case ComposerStateMutation::timelineScrollingEnded:
        return memoryManager_->prepare(tick).then(
            withEditor([](ComposerViewController& self, const Results&) { return self.renderCurrentState(); }));
    default:
        return Done::resolved();
    }
}

platform::async::Promise<void> ComposerViewController::renderCurrentState()
{
    // A layer loaded just now shows its first frame, and one kept loaded the frame of the state it last drew: every
    // layer is sought to the playhead before the frame is drawn.
    const model::CompositionDocument document = viewModel_->document();
    const auto weak = weak_from_this();
    return worker::CompositionWorker(document.composition)
        .seekAsync(static_cast<double>(document.playheadTick), 0)
        .recover([](std::exception_ptr) {})
        .then([weak] {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            if (!self) {
                return;
            }
            const model::CompositionDocument current = self->viewModel_->document();
            auto* metalView = self->canvasViewController_->metalView();
            // While the camera drives the canvas its next frame draws.
            const bool drawNow = !camera::Camera::shared().isRenderableViewAttached(metalView);
            self->canvasViewController_->presentFrame(current.composition,
                static_cast<double>(current.playheadTick), *self->canvasViewManager_, {}, drawNow);
        });
}

void ComposerViewController::reloadThumbnails(const std::vector<QUuid>& loadableIds)
{
    for (const QUuid& id : loadableIds) {
        timelineViewController_->reloadThumbnails(id);
    }
}

void ComposerViewController::updateSimpleAddButtonsVisibility(
    const model::CompositionDocument& document, bool isTimelineCollapsed)
{
    if (!isSimpleUIStyle_) {
        return;
    }
    for (std::size_t row = 0; row < simpleAddButtons_.size(); ++row) {
        auto* button = simpleAddButtons_[row].data();
        const bool hidden = isTimelineCollapsed && static_cast<std::int64_t>(row) != document.selectedLayerIndex;
        if (button->isHidden() != hidden) {
            button->setHidden(hidden);
        }
    }
}

} // namespace composer_view
