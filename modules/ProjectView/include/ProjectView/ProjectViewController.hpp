#pragma once

#include <ProjectView/CompositionLoadSession.hpp>
#include <ProjectView/ProjectCanvasTransforms.hpp>
#include <ProjectView/ProjectScrubberViewController.hpp>
#include <ProjectView/ProjectToolbarViewController.hpp>
#include <ProjectView/ProjectViewServices.hpp>

#include <AppNavigationManager/AppNavigationManager.hpp>

#include <MemoryManager/MemoryManager.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/ElementDocument.hpp>

#include <platform/async/Promise.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/TextField.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace metal_globals {
class RenderableMTKView;
}

namespace project_view {

// One project shown full screen: its canvas at the playhead, the scrubber that moves the playhead, the toolbar
// that records or exports, and the title, edited in place.
class ProjectViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr double scrubbingSeekTolerance = 15;
    static constexpr int scrubberFadeDelayMilliseconds = 2500;
    static constexpr double fadedScrubberOpacity = 0.5;
    static constexpr int titleQuietMilliseconds = 2000;

    explicit ProjectViewController(
        const model::CompositionDocument& compositionDocument, ProjectViewServices services = {});
    ~ProjectViewController() override;

    [[nodiscard]] const model::CompositionDocument& compositionDocument() const { return _compositionDocument; }

    // Starts loading the composition; a load still running is cancelled.
    void loadComposition();
    // Brings the screen in line with its document: scrubber, title, resources at the playhead, frame.
    void applyLoadedComposition();
    void toggleFullscreen();
    // Keeps the title field 12 points above an on-screen keyboard whose frame (window coordinates) is
    // `keyboardFrame`; an empty frame puts the screen back.
    void adjustForKeyboard(const QRectF& keyboardFrame);
    [[nodiscard]] int containerOffset() const { return containerOffset_; }
    // The window was minimised or hidden: gives up every layer resource when the screen is on top.
    void unloadForBackground();
    // The window is back: loads the composition again when the screen is on top.
    void reloadForForeground();
    // Stores the field's title in the document and writes the document; false (after showing why) when the
    // store fails.
    bool save();
    // The debounced text of the title field: saves when it differs from the document's title.
    void updateTitle(const std::optional<QString>& text);
    // Saves, then opens the document in the editor.
    void openInEditor();
    // The editor hands its document back; the next appearance shows it. Other kinds are ignored.
    void setElementDocument(const std::shared_ptr<model::ElementDocument>& document);

    // Set by whoever shows the screen.
    std::weak_ptr<app_navigation_manager::AppNavigationManager> appNavigationManager;
    [[nodiscard]] bool isExpanded() const { return isExpanded_; }

    [[nodiscard]] metal_globals::RenderableMTKView* metalView() const;
    [[nodiscard]] ProjectScrubberViewController& scrubberViewController() const { return *_scrubberViewController; }
    [[nodiscard]] ProjectToolbarViewController& projectToolbarViewController() const
    {
        return *_projectToolbarViewController;
    }
    [[nodiscard]] platform::ui::Button* backButton() const { return _backButton; }
    [[nodiscard]] platform::ui::Button* playButton() const { return _playButton; }
    [[nodiscard]] platform::ui::Button* fullscreenButton() const { return _fullscreenButton; }
    [[nodiscard]] platform::ui::Button* editButton() const { return _editButton; }
    [[nodiscard]] platform::ui::TextField* titleTextField() const { return _titleTextField; }
    [[nodiscard]] QWidget* canvasContainerView() const { return _canvasContainerView; }
    [[nodiscard]] QWidget* scrubberContainerView() const { return _scrubberContainerView; }
    [[nodiscard]] double scrubberOpacity() const { return scrubberOpacity_; }
    [[nodiscard]] const memory_manager::MemoryManager& memoryManager() const { return _memoryManager; }
    [[nodiscard]] const QTransform& canvasToViewToRendererTransform() const
    {
        return transforms_.canvasToViewToRenderer;
    }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    void buildHierarchy();
    void subscribe();
    void layOut();
    [[nodiscard]] bool isVerticallyCompact() const;
    void showLoadFailure(std::exception_ptr error);
    void showFailure(const QString& message, QWidget* over, std::function<void()> then);
    void leave();
    [[nodiscard]] bool isTopScreen() const;
    void watchWindow();
    bool eventFilter(QObject* watched, QEvent* event) override;
    [[nodiscard]] bool isLeaving() const;

    void didPrepareComposition();
    void renderFrame(double seekTolerance, bool skipSeek);
    void drawFrameAtPlayhead();
    void updateTransforms();
    void setNeedsUpdateTransforms();
    void handleScrubberTick(double tick, bool isScrolling);
    void updateMemory(double tick, bool isScrolling);
    void scheduleScrubberFade();
    void setScrubberOpacity(double opacity);

    platform::reactive::DisposeBag _disposeBag;
    QPointer<QWidget> _upperToolView;
    QPointer<platform::ui::Button> _backButton;
    QPointer<QWidget> _separatorView;
    QPointer<QWidget> _containerView;
    QPointer<QWidget> _canvasContainerView;
    QPointer<metal_globals::RenderableMTKView> _metalView;
    QPointer<platform::ui::Button> _playButton;
    QPointer<QWidget> _scrubberContainerView;
    std::shared_ptr<ProjectScrubberViewController> _scrubberViewController;
    QPointer<QWidget> _toolbarContainerView;
    std::shared_ptr<ProjectToolbarViewController> _projectToolbarViewController;
    QPointer<QWidget> _secondaryContainerView;
    QPointer<platform::ui::TextField> _titleTextField;
    QPointer<platform::ui::Button> _editButton;
    QPointer<platform::ui::Button> _fullscreenButton;
    memory_manager::MemoryManager _memoryManager;
    model::CompositionDocument _compositionDocument;
    ProjectViewServices services_;
    CompositionLoadSession loadSession_;
    ProjectCanvasTransforms transforms_;
    bool _needsUpdateTransforms = false;
    bool transformsScheduled_ = false;
    bool isExpanded_ = false;
    bool _isFullscreen = false;
    bool hasAppeared_ = false;
    bool isInBackground_ = false;
    int containerOffset_ = 0;
    QRectF reportedKeyboard_;
    QPointer<QWidget> watchedWindow_;
    std::optional<QUuid> _hideScrubberUUID;
    double scrubberOpacity_ = 1;
};

} // namespace project_view
