#pragma once

#include <ComposerView/AddAssetLayers.hpp>
#include <ComposerView/ComposerScreenLayout.hpp>
#include <ComposerView/EditorStateActions.hpp>
#include <ComposerView/PlaybackServices.hpp>
#include <ComposerView/ProjectSaving.hpp>

#include <AnimatedTransitioning/AnimatedTransitioning.hpp>
#include <ComposerTools/ComposedElementToolType.hpp>
#include <Record/RecordAndCaptureClient.hpp>
#include <Record/RecordingServices.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/DrawingSequenceDocument.hpp>
#include <Model/TextElement.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QVariantMap>

class QMessageBox;

#include <memory>
#include <optional>
#include <vector>

namespace camera {
class ViewSizeFollower;
}
namespace common {
class Canceler;
}
namespace composer_tools {
class ComposerToolsViewController;
}
namespace platform::ui {
class NavigationController;
}
namespace composed_element_tools_view {
class ComposedElementToolsViewController;
}
namespace memory_manager {
class MemoryManager;
}
namespace worker {
class DrawingSequenceWorker;
}
namespace audio_player {
class AudioPlayer;
}
namespace composition_audio_reader {
class CompositionAudioReader;
}
namespace display_link {
class DisplayLinkRunner;
}
namespace record {
class CaptureImageManager;
class RecordVideoManager;
} // namespace record

namespace composer_view {

class ApplicationLifecycle;
class ChooserTableViewController;
class CanvasViewController;
class ComposedElementDurationViewController;
class ComposerCanvasViewManager;
class ComposerLowerToolViewController;
class ComposerTimelineViewManager;
class ComposerUpperToolViewController;
class ProjectLockManager;
class TimelineViewController;

// The editor: opens one project, lays out its canvas, toolbars and timeline, and hands every source of state
// actions to its view model. Main thread.
class ComposerViewController final : public platform::ui::ViewController,
                                     public animated_transitioning::AnimatedTransitioningSource,
                                     public record::RecordAndCaptureClient {
public:
    // The alert shown when the camera is asked for and there is none.
    static constexpr const char* noCameraMessageKey = "editor.no-camera.message";
    static constexpr double composedElementToolsHeight = 54;

    // `storeIdentifier` names the object store that holds the project: the main store or a temporary one. The
    // recordings' services also find the movies of video layers for playback.
    ComposerViewController(
        model::CompositionDocument document, QString storeIdentifier, record::RecordingServices recording);
    ~ComposerViewController() override;

    [[nodiscard]] bool isAdvancedCanvas() const { return isAdvancedCanvas_; }
    [[nodiscard]] bool isProjectTemporary() const { return isProjectTemporary_; }
    [[nodiscard]] bool isSimpleUIStyle() const { return isSimpleUIStyle_; }
    [[nodiscard]] bool isTutorial() const { return isTutorial_; }
    [[nodiscard]] const QString& storeIdentifier() const { return storeIdentifier_; }
    [[nodiscard]] const std::shared_ptr<composer_view_model::ComposerViewModel>& viewModel() const
    {
        return viewModel_;
    }
    [[nodiscard]] const ComposerScreenMetrics& metrics() const { return metrics_; }
    [[nodiscard]] const ComposerScreenLayout& currentLayout() const { return layout_; }

    [[nodiscard]] ComposerUpperToolViewController& upperToolViewController() const { return *upperToolViewController_; }
    [[nodiscard]] ComposerLowerToolViewController& lowerToolViewController() const { return *lowerToolViewController_; }
    [[nodiscard]] CanvasViewController& canvasViewController() const { return *canvasViewController_; }
    [[nodiscard]] TimelineViewController& timelineViewController() const { return *timelineViewController_; }
    [[nodiscard]] composed_element_tools_view::ComposedElementToolsViewController&
    composedElementToolsViewController() const
    {
        return *composedElementToolsViewController_;
    }
    [[nodiscard]] const std::shared_ptr<ProjectLockManager>& projectLockManager() const { return projectLockManager_; }
    [[nodiscard]] memory_manager::MemoryManager& memoryManager() const { return *memoryManager_; }
    [[nodiscard]] ComposerCanvasViewManager& canvasViewManager() const { return *canvasViewManager_; }
    [[nodiscard]] ComposedElementDurationViewController& durationViewController() const
    {
        return *durationViewController_;
    }

    // One a row of the simple style, row 0 first; the column shows row 0 at the bottom.
    [[nodiscard]] const std::vector<QPointer<platform::ui::Button>>& simpleAddButtons() const
    {
        return simpleAddButtons_;
    }
    // The column's buttons, top to bottom.
    [[nodiscard]] std::vector<platform::ui::Button*> stackedAddButtons() const;
    [[nodiscard]] QWidget* composedElementToolsContainerView() const { return composedElementToolsContainerView_; }
    [[nodiscard]] QWidget* simpleAddButtonsView() const { return simpleAddButtonsView_; }
    [[nodiscard]] platform::ui::Button* expandButton() const { return expandButton_; }
    [[nodiscard]] platform::ui::Button* tutorialHelpButton() const { return tutorialHelpButton_; }
    [[nodiscard]] QWidget* sizingView() const { return sizingView_; }
    [[nodiscard]] QWidget* canvasContainerView() const { return canvasContainerView_; }
    [[nodiscard]] QWidget* timelineContainerView() const { return timelineContainerView_; }
    [[nodiscard]] QWidget* lowerToolContainerView() const { return lowerToolContainerView_; }
    [[nodiscard]] QWidget* upperToolContainerView() const { return upperToolContainerView_; }

    // The shared camera runs, configured for the project, exactly while the project holds a camera layer; the
    // canvas is mirrored for the front camera; the upper toolbar follows.
    void updateCamera(const model::CompositionDocument& document);
    // The canvas draws the camera's frames while the project holds a camera layer.
    void updateCameraAttachment(const model::CompositionDocument& document);
    // The duration panel for the selected layer, preset to its duration.
    void showDurationPanel(const model::ComposedElement& layer);
    // The layer tools: under the timeline in the simple style, floating above the lower toolbar otherwise.
    void toggleComposedElementTools();
    void hideComposedElementTools();
    // What a state of a capture or project-settings change refreshes: transforms, camera, checkerboard, by kind.
    void refreshForSettings(const composer_view_model::ComposerState& state);
    // What a state does to the layers' loaded resources, the canvas and the thumbnails, by the kind of change;
    // nothing while the canvas is disabled. Settles once what it loads is loaded and its frame is drawn.
    platform::async::Promise<void> refreshMemory(const composer_view_model::ComposerState& state);

    // The expand button: a press expands the timeline; a release collapses it again unless the press was a tap,
    // which latches the expansion until the next release.
    void expandTimelineOnPress();
    void collapseTimelineOnRelease();
    void showTutorialHelp();
    void showHelp();
    // Back: the project is saved and the editor left once it is; when the save fails the editor stays, with the
    // alert over it, and Back tries again.
    void goBack();
    // Undo or redo, unless the project is locked (the lock manager then says so).
    void sendUndoOperation(composer_view_model::UndoOperation operation);
    // The arrow keys: turn the PDF pages, recorded in the project while idle and live while playing.
    void handleRightArrowKey();
    void handleLeftArrowKey();
    // Whether a tool or editor may open now: none is open and the project is not locked (the lock manager says
    // so when it is).
    [[nodiscard]] bool canOpenElementTool();
    [[nodiscard]] bool isPresentingComposerTool() const { return isPresentingComposerTool_; }
    // Opens the element tools screen on the selected layer with the tool; the layer as the tools hand it back.
    [[nodiscard]] platform::reactive::Observable<std::optional<model::ComposedElement>> presentComposerTools(
        composer_tools::ComposedElementToolType toolType);
    // The project settings in a popover; emits the settings screen once it shows.
    [[nodiscard]] platform::reactive::Observable<std::shared_ptr<platform::ui::ViewController>>
    presentProjectSettings();
    // Presents through the platform and then keeps a floating tutorial player above what was presented.
    void presentScreen(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
        std::function<void()> completion = {});
    // A popover the editor shows adapts to the window by the rule below.
    static void adoptPopoverRule(platform::ui::ViewController& controller);

    // How a popover the editor shows adapts: the layer tools panel never; in a compact window a help page takes
    // its own style and anything else full screen; in a regular window nothing adapts.
    [[nodiscard]] static platform::ui::PresentationStyle preferredAdaptiveStyle(
        platform::ui::ViewController& presented, const platform::ui::TraitCollection& traits);

    [[nodiscard]] platform::reactive::PublishSubject<ImageSettingsChoice>& imageSettingsSubject()
    {
        return imageSettingsSubject_;
    }
    [[nodiscard]] platform::reactive::PublishSubject<bool>& pdfPageAdvanceSubject() { return pdfPageAdvanceSubject_; }
    using DrawingSequenceResult = std::pair<model::DrawingSequence, std::shared_ptr<worker::DrawingSequenceWorker>>;
    [[nodiscard]] platform::reactive::PublishSubject<DrawingSequenceResult>& resetDrawingSequenceAnchorSubject()
    {
        return resetDrawingSequenceAnchorSubject_;
    }
    // Where the project is written; the application's store and notification centre where left empty.
    ProjectSavingServices savingServices;
    // The application went inactive (another window took the focus): the project is written, the camera stays.
    void saveOnResignActive();
    // The project as the store last saved it in this editor (as opened, before any save held).
    [[nodiscard]] const model::CompositionDocument& lastSavedDocument() const { return *lastSavedDocument_; }
    // The window was minimised: the project's resources and the camera go.
    void unloadOnEnterBackground();
    // The window is back: the resources around the playhead load again and the camera follows the project.
    void reloadOnEnterForeground();
    // What reopens the project after a restart: its stored record's URI and its store's container name, added to
    // the entries already there; nothing for a project never saved or a store that is not open.
    void updateUserActivityState(QVariantMap& userInfo) const;
    // Decided when the editor is left: the screen it reveals is the gallery.
    [[nodiscard]] bool isReturningToGalleryView() const { return isReturningToGalleryView_; }

    // What adding a picked asset stores through; the application's where left empty.
    AddAssetServices addAssetServices;
    // The choosers publish the assets to add here.
    [[nodiscard]] platform::reactive::PublishSubject<asset_info::AssetInfo>& addAssetSubject()
    {
        return addAssetSubject_;
    }
    // The add-asset menu: the side panel slides in where the window has one, else the menu is presented. Nothing
    // in a locked project.
    void showChooser();
    void showEmbeddedChooser();
    // Slides the side panel out and back to its first page; resolved at once when it is not shown.
    platform::async::Promise<void> hideEmbeddedChooser();
    [[nodiscard]] bool isEmbeddedChooserShown() const;
    [[nodiscard]] const std::shared_ptr<ChooserTableViewController>& embeddedChooserTableViewController() const
    {
        return embeddedChooserTableViewController_;
    }
    [[nodiscard]] QWidget* chooserPanel() const { return chooserPanel_; }

    // The text editor over the editor; what it hands back at each Done.
    [[nodiscard]] platform::reactive::Observable<std::optional<model::TextElement>> presentTextEditor(
        const std::optional<model::TextElement>& textElement, bool isNewAsset, double width);
    // The drawing editor over the editor; the saved sequence and its worker at each Done.
    [[nodiscard]] platform::reactive::Observable<DrawingSequenceResult> presentDrawingEditor(
        const model::DrawingSequenceDocument& document, bool isNewAsset);
    // The edit button's work: the text or drawing editor for the selected layer; nothing for other kinds.
    [[nodiscard]] platform::reactive::Observable<composer_view_model::ComposerStateAction> editSelectedLayer();

    // Where playback finds its movies (the recordings' way where left empty), sound output and frame clock (the
    // application's where left empty).
    PlaybackServices playbackServices;
    // Play from the playhead, or stop the run that plays; a tap while a run is being prepared is ignored.
    void togglePlayback();
    [[nodiscard]] bool isPlaying() const { return playRunner_ != nullptr; }
    // The sound of a run: none when no video layer carries sound.
    struct PlaybackMedia {
        std::shared_ptr<composition_audio_reader::CompositionAudioReader> reader;
        std::shared_ptr<audio_player::AudioPlayer> player;
    };
    [[nodiscard]] platform::async::Promise<PlaybackMedia> preparePlaybackMedia();
    // Moves the toolbars and the timeline out (or back) over 0.25 s, the canvas to the centre at scale 1.
    platform::async::Promise<void> setEditingChromeHidden(
        bool hidden, std::function<void(double)> progress = {}, std::function<void()> completion = {});

    // What recordings take from the application.
    record::RecordingServices recordingServices;
    // The capture button: a still, a movie or a GIF by the project's capture type; nothing while one runs.
    void capture();
    [[nodiscard]] bool isRecording() const { return isRecording_; }
    [[nodiscard]] const std::shared_ptr<record::RecordVideoManager>& recordVideoManager() const
    {
        return recordVideoManager_;
    }
    // The countdown or export toolbar while it sits under the canvas.
    [[nodiscard]] const std::shared_ptr<platform::ui::ViewController>& recordToolbarViewController() const
    {
        return recordToolbarViewController_;
    }

    QTransform canvasToViewToRendererTransform() const override;
    void prepareForRecording() override;
    platform::async::Promise<void> showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar) override;
    platform::async::Promise<void> showPreview(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio) override;
    platform::async::Promise<void> hidePreview() override;
    void attachCamera() override;
    void detachCamera() override;
    void setImageSettings(std::optional<model::ImageFormat> format, double quality) override;
    void recordingDidFinish() override;
    QTransform textureTransform(double width, double height) const override;
    void setRenderer(std::shared_ptr<metal_globals::MetalRenderer> renderer) override;
    void showTexture(std::shared_ptr<platform::gpu::Texture> texture, QTransform transform) override;

    // The playback position while the editor plays; none while idle.
    [[nodiscard]] const std::optional<double>& playTick() const { return playTick_; }

    QTransform animatedTransitioningTransform() const override;
    void animatedTransitioningWillBegin(
        bool isPresenting, const std::optional<model::ComposableElementWrapper>& element) override;
    void animatedTransitioningDidEnd(
        bool isPresenting, bool isNewAsset, const std::optional<model::ComposableElementWrapper>& element) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using ActionStream = composer_view_model::ComposerViewModel::ActionStream;

    void makeViews(const model::CompositionDocument& document);
    // The editor's own views (masks, expand and add buttons, side panel) in the appearance's colours.
    void applyColors(platform::ui::Appearance appearance);
    [[nodiscard]] std::vector<ActionStream> stateActionSources(const model::CompositionDocument& document);
    [[nodiscard]] ActionStream loadCompositionForEditing(const model::CompositionDocument& document);
    void showLoadFailure(const std::exception_ptr& error);
    void installViews();
    void bindControls();
    // A new window size refocuses the camera and redraws the canvas once a frame of the new size has come;
    // nothing while another application is in front.
    void followCameraAfterResize();
    void updateEmbeddedChooser();
    void applyChooserColors(platform::ui::Appearance appearance);
    void layOutChooser();
    void addEdgePan();
    [[nodiscard]] ActionStream makeAddAssetAction(const asset_info::AssetInfo& asset);
    // The add services, a failed add told over the editor's window.
    [[nodiscard]] AddAssetServices resolvedAddServices();
    [[nodiscard]] QWidget* alertParent();
    void showNoCameraAlert();
    void acceptDroppedFiles();
    [[nodiscard]] ActionStream editButtonStateActions();
    [[nodiscard]] ActionStream editDrawingSequenceLayer(const model::CompositionDocument& document);
    [[nodiscard]] ActionStream drawingEditorActions(const model::DrawingSequenceDocument& document, bool isNewAsset);
    [[nodiscard]] ActionStream addDrawingSequenceAsset();
    [[nodiscard]] ActionStream addTextAsset();
    platform::async::Promise<void> startPlayback(const PlaybackMedia& media);
    void finishPlayback();
    // One step of the clean-up after a run, with the editor while it exists; a failure is logged and the next
    // step runs all the same.
    static platform::async::Promise<void> cleanUpStep(const std::weak_ptr<platform::ui::ViewController>& weak,
        const std::function<platform::async::Promise<void>(ComposerViewController&)>& step);
    platform::async::Promise<void> restoreLayersToPlayhead();
    void playAfterHidingChooser();
    void captureAfterHidingChooser();
    void restoreEditingChrome();
    void restoreRecordingSettings();
    void pauseCameraForEditor(bool wasRunning);
    void resumeCameraAndDismissEditor(bool wasRunning);
    template <typename Result>
    [[nodiscard]] platform::reactive::Observable<Result> presentEditor(
        const std::shared_ptr<platform::ui::ViewController>& editor, platform::reactive::Observable<Result> results,
        std::function<void()> didPresent);
    [[nodiscard]] const std::shared_ptr<platform::ui::TransitioningDelegate>& transitions();
    void watchApplication();
    void resumeAfterReload();
    [[nodiscard]] bool isLeaving() const;
    void saveOnLeave();
    // Which save failed: one made while the user edits (an autosave, going inactive, trying again), or Back's.
    enum class FailedSave { whileEditing, leaving };
    void watchAutosaves();
    // A save the editor made on its own: the first failure since the last save that held is told, later ones only
    // logged.
    void noteSaveOutcome(const model::CompositionDocument& document, const std::optional<QString>& failure);
    // Saves the project without leaving; a failure is told, as the user asked for this save.
    void saveWhileEditing();
    // Saves the document as it is now, without leaving. A save the user asked for tells every failure; one the
    // editor made on its own goes through noteSaveOutcome.
    enum class SaveAsker { user, editor };
    void saveCurrentDocument(SaveAsker asker);
    // Leaves without the changes no save has held: they are dropped from the store's context too, so that no
    // later save commits what a failed one left there.
    void leaveWithLastSaved();
    // The alert that the project could not be saved, over the window, offering to try again, to keep editing, or
    // to leave with what was last saved; the failure's own words go to the log. One at a time: while one is open,
    // a further failure is only logged.
    void showSaveFailure(const QString& failure, FailedSave failed);
    // The same after the editor has gone, over the widget: it tells, and that is all.
    static void showSaveFailure(const QString& failure, QWidget* over);
    // Opens the alert over the widget; it deletes itself when closed.
    static void openAlert(std::unique_ptr<QMessageBox> alert, QWidget* over);
    void addKeyCommands();
    void stepPdfPages(bool forward);
    void updateBarHeights(const platform::ui::TraitCollection& traits);
    void updateExpandButtonSelection();
    void animateTimelineHeight(double target, bool fadingIn);
    [[nodiscard]] ActionStream toolButtonStateActions();
    [[nodiscard]] ActionStream projectSettingsStateActions();
    static void closeComposerTools(const std::weak_ptr<platform::ui::ViewController>& editor,
        const std::weak_ptr<composer_tools::ComposerToolsViewController>& tools, bool stopsCamera, bool wasAttached);
    void renderCompositionWithout(const std::optional<QUuid>& elementId);
    void layOutViews();
    void bindViewModel();
    void subscribeToStates();
    void refreshLayerStructure(const model::CompositionDocument& document);
    void updateCheckerboard(const model::CompositionDocument& document);
    // Seeks every layer to the playhead, then draws; settles once drawn.
    platform::async::Promise<void> renderCurrentState();
    void reloadThumbnails(const std::vector<QUuid>& loadableIds);
    void updateSimpleAddButtonsVisibility(const model::CompositionDocument& document, bool isTimelineCollapsed);
    // Each add button beside its row's stripe of the timeline.
    void placeSimpleAddButtons();

    platform::reactive::DisposeBag disposeBag_;
    // The editor as its state-action sources reach it: they are made in the initialiser, before the editor can
    // hand out weak references to itself, and filled once the view loads.
    std::shared_ptr<std::weak_ptr<ComposerViewController>> self_
        = std::make_shared<std::weak_ptr<ComposerViewController>>();
    platform::reactive::PublishSubject<platform::reactive::Unit> editorReadySubject_;
    platform::reactive::PublishSubject<platform::reactive::Unit> firstLayoutSubject_;
    platform::reactive::PublishSubject<std::int64_t> selectLayerAndShowChooserSubject_;
    platform::reactive::PublishSubject<ImageSettingsChoice> imageSettingsSubject_;
    platform::reactive::PublishSubject<bool> pdfPageAdvanceSubject_;
    platform::reactive::PublishSubject<DrawingSequenceResult> resetDrawingSequenceAnchorSubject_;
    std::shared_ptr<platform::ui::TransitioningDelegate> transitions_;
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject_;
    QPointer<QWidget> chooserPanel_;
    std::shared_ptr<platform::ui::NavigationController> embeddedChooserNavigation_;
    std::shared_ptr<ChooserTableViewController> embeddedChooserTableViewController_;
    std::optional<double> expandButtonTimestamp_;
    // The running expansion or collapse of the timeline; steps of an older one do nothing.
    std::uint64_t timelineHeightAnimation_ = 0;
    bool isAnimatingTimelineHeight_ = false;
    std::optional<double> playTick_;
    bool isPresentingComposerTool_ = false;
    std::unique_ptr<display_link::DisplayLinkRunner> playRunner_;
    bool isPreparingPlayback_ = false;
    std::unique_ptr<camera::ViewSizeFollower> cameraSizeFollower_;
    std::shared_ptr<record::CaptureImageManager> captureImageManager_;
    std::shared_ptr<record::RecordVideoManager> recordVideoManager_;
    std::shared_ptr<platform::ui::ViewController> recordToolbarViewController_;
    bool isRecording_ = false;
    bool isEditingChromeHidden_ = false;
    QPointer<ApplicationLifecycle> lifecycle_;
    QPointer<platform::ui::NavigationController> navigationOnLeave_;
    bool hasLeft_ = false;
    bool isSavingToLeave_ = false;
    // What Back saved before leaving; leaving with it unchanged saves nothing more.
    std::optional<model::CompositionDocument> savedForLeaving_;
    std::optional<model::CompositionDocument> lastSavedDocument_;
    // The user chose to leave without the changes that could not be saved.
    bool isLeavingUnsaved_ = false;
    // A failed save has been told since the last one that held.
    bool isSaveFailureTold_ = false;
    bool hasCleanedUp_ = false;
    bool isReturningToGalleryView_ = false;
    bool hasLaidOut_ = false;
    bool hasAppeared_ = false;
    bool isAdvancedCanvas_ = false;
    bool isProjectTemporary_ = false;
    bool isSimpleUIStyle_ = false;
    bool isTutorial_ = false;
    QString storeIdentifier_;

    // Views made with the screen; they go into its view when it loads.
    std::unique_ptr<QWidget> pendingViews_;
    QPointer<QWidget> bottomMaskView_;
    QPointer<QWidget> canvasContainerView_;
    QPointer<QWidget> composedElementToolsContainerView_;
    QPointer<platform::ui::Button> expandButton_;
    QPointer<QWidget> expandButtonView_;
    QPointer<QWidget> leftMaskView_;
    QPointer<QWidget> lowerToolContainerView_;
    QPointer<QWidget> rightMaskView_;
    std::vector<QPointer<platform::ui::Button>> simpleAddButtons_;
    QPointer<QWidget> simpleAddButtonsView_;
    QPointer<QWidget> sizingView_;
    QPointer<QWidget> timelineContainerView_;
    QPointer<QWidget> topMaskView_;
    QPointer<platform::ui::Button> tutorialHelpButton_;
    QPointer<QWidget> upperToolContainerView_;
    ComposerScreenMetrics metrics_;
    ComposerScreenLayout layout_;

    std::shared_ptr<ComposerUpperToolViewController> upperToolViewController_;
    std::shared_ptr<ComposerLowerToolViewController> lowerToolViewController_;
    std::shared_ptr<CanvasViewController> canvasViewController_;
    std::shared_ptr<TimelineViewController> timelineViewController_;
    std::shared_ptr<composed_element_tools_view::ComposedElementToolsViewController>
        composedElementToolsViewController_;
    std::shared_ptr<ComposedElementDurationViewController> durationViewController_;
    std::unique_ptr<ComposerTimelineViewManager> timelineViewManager_;
    std::shared_ptr<ComposerCanvasViewManager> canvasViewManager_;
    std::shared_ptr<memory_manager::MemoryManager> memoryManager_;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel_;
    std::shared_ptr<common::Canceler> loadCanceler_;
    std::shared_ptr<ProjectLockManager> projectLockManager_;
};

// A camera or still picture of `width` × `height` pixels drawn aspect-fit and centred in `frame` of a view of
// `viewSize`, flipped left to right when mirrored: its quad (clip space, y up) to the view's clip space.
[[nodiscard]] QTransform textureTransform(
    double width, double height, const QRectF& frame, const QSizeF& viewSize, bool mirrored);

} // namespace composer_view
