#pragma once

#include <ComposerView/ComposerScreenLayout.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace common {
class Canceler;
}
namespace composed_element_tools_view {
class ComposedElementToolsViewController;
}
namespace memory_manager {
class MemoryManager;
}

namespace composer_view {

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
class ComposerViewController final : public platform::ui::ViewController {
public:
    static constexpr int simpleAddButtonCount = 3;
    static constexpr double composedElementToolsHeight = 54;

    // `storeIdentifier` names the object store that holds the project: the main store or a temporary one.
    ComposerViewController(model::CompositionDocument document, QString storeIdentifier);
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
    [[nodiscard]] ComposerCanvasViewManager& canvasViewManager() const { return *canvasViewManager_; }
    [[nodiscard]] ComposedElementDurationViewController& durationViewController() const
    {
        return *durationViewController_;
    }

    // All three, row 0 first; the stack shows as many as the project has rows, row 0 at the bottom.
    [[nodiscard]] const std::array<QPointer<platform::ui::Button>, simpleAddButtonCount>& simpleAddButtons() const
    {
        return simpleAddButtons_;
    }
    // The buttons the stack shows, top to bottom.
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

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using ActionStream = composer_view_model::ComposerViewModel::ActionStream;

    void makeViews(const model::CompositionDocument& document);
    [[nodiscard]] std::vector<ActionStream> stateActionSources(const model::CompositionDocument& document);
    [[nodiscard]] ActionStream loadCompositionForEditing(const model::CompositionDocument& document);
    void showLoadFailure(const std::exception_ptr& error);
    void installViews();
    void layOutViews();
    void bindViewModel();
    void subscribeToStates();
    void refreshMemory(const composer_view_model::ComposerState& state);
    void refreshLayerStructure(const model::CompositionDocument& document);
    void updateCheckerboard(const model::CompositionDocument& document);
    void renderCurrentState();
    void reloadThumbnails(const std::vector<QUuid>& loadableIds);
    void updateSimpleAddButtonsVisibility(const model::CompositionDocument& document, bool isTimelineCollapsed);

    platform::reactive::DisposeBag disposeBag_;
    platform::reactive::PublishSubject<platform::reactive::Unit> editorReadySubject_;
    platform::reactive::PublishSubject<platform::reactive::Unit> firstLayoutSubject_;
    bool hasLaidOut_ = false;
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
    std::array<QPointer<platform::ui::Button>, simpleAddButtonCount> simpleAddButtons_;
    QPointer<QWidget> simpleAddButtonsView_;
    std::int64_t stackedButtonCount_ = 0;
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
    std::shared_ptr<composed_element_tools_view::ComposedElementToolsViewController> composedElementToolsViewController_;
    std::shared_ptr<ComposedElementDurationViewController> durationViewController_;
    std::unique_ptr<ComposerTimelineViewManager> timelineViewManager_;
    std::shared_ptr<ComposerCanvasViewManager> canvasViewManager_;
    std::unique_ptr<memory_manager::MemoryManager> memoryManager_;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel_;
    std::shared_ptr<common::Canceler> loadCanceler_;
    std::shared_ptr<ProjectLockManager> projectLockManager_;
};

} // namespace composer_view
