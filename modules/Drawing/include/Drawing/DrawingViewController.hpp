#pragma once

#include "Drawing/CanvasViewController.hpp"
#include "Drawing/DrawingSettingsTableViewController.hpp"
#include "Drawing/DrawingStore.hpp"
#include "Drawing/DrawingTimelineViewController.hpp"
#include "Drawing/LowerToolViewController.hpp"
#include "Drawing/UpperToolViewController.hpp"

#include <AnimatedTransitioning/AnimatedTransitioning.hpp>
#include <Common/ColorSettingsProvider.hpp>
#include <Worker/DrawingSequenceWorker.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Relays.hpp>
#include <platform/reactive/Scheduler.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ShareSheet.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMessageBox;

namespace drawing {

// Through it the editor's creator adds share activities to the drawing's export.
class ExportActivitiesProvider {
public:
    virtual ~ExportActivitiesProvider() = default;
    [[nodiscard]] virtual std::optional<std::vector<platform::ui::ShareActivityType>> exportActivities(
        const model::DrawingSequenceDocument& document)
        = 0;
};

// What Done hands over: the saved sequence (no drawing keeps its elements in memory) and a new worker for it.
using SavedDrawingSequence = std::pair<model::DrawingSequence, std::shared_ptr<worker::DrawingSequenceWorker>>;

// The full-screen editor of a drawing-sequence layer: upper bar, canvas and lower bar over one store, "DRAWING
// STORE", with an undo stack of 100 states. The object store follows the edits one quiet second after the last
// settled change; the first Done saves and hands the sequence with a new worker to whoever subscribed to
// `observable()`. Main thread.
class DrawingViewController final : public platform::ui::ViewController,
                                    public animated_transitioning::AnimatedTransitioningTarget {
    Q_OBJECT

public:
    // None when the document has no selected drawing. The settings provider and the scheduler must outlive the
    // screen; the scheduler times the writes to the object store (the main queue's by default).
    [[nodiscard]] static std::shared_ptr<DrawingViewController> make(const model::DrawingSequenceDocument& document,
        common::ColorSettingsProvider& colorSettingsProvider, bool isAdvancedDrawingToolsEnabled,
        std::shared_ptr<ExportActivitiesProvider> exportActivitiesProvider, bool isNewAsset, bool isModal,
        platform::reactive::Scheduler& scheduler = platform::reactive::MainScheduler::instance());
    ~DrawingViewController() override;

    // One pair at the first Done after subscribing, then completion; simultaneous subscribers share it. A save
    // that fails shows an alert and delivers nothing: the editor stays open.
    [[nodiscard]] platform::reactive::Observable<SavedDrawingSequence> observable() const { return observable_; }
    // For an editor made modal: the canvas follows the store from now on. Once.
    void connectCanvasStore();
    // The title of the project the drawing belongs to, for the names of its exports.
    void setProjectTitle(std::optional<QString> title) { projectTitle_ = std::move(title); }
    // Writes the document (with the gallery thumbnail when it can be drawn) and returns the sequence without
    // elements and a new worker sharing the editor's loadables. Throws the object store's error.
    [[nodiscard]] SavedDrawingSequence saveDrawingSequence();

    [[nodiscard]] const std::shared_ptr<DrawingStore>& store() const { return store_; }
    [[nodiscard]] const std::shared_ptr<UpperToolViewController>& upperToolViewController() const { return upper_; }
    [[nodiscard]] const std::shared_ptr<LowerToolViewController>& lowerToolViewController() const { return lower_; }
    [[nodiscard]] const std::shared_ptr<CanvasViewController>& canvasViewController() const { return canvas_; }
    [[nodiscard]] const std::shared_ptr<DrawingTimelineViewController>& timelineViewController() const
    {
        return timeline_;
    }
    // How far the frame strip is pushed below its place: 0 shown, 60 collapsed.
    [[nodiscard]] double timelineOffset() const { return timelineOffset_; }
    [[nodiscard]] bool isTimelineCollapsed() const { return isTimelineCollapsedRelay_.value(); }
    // Opens a new animation settings sheet as a popover on the settings button; its changes reach the store once
    // it is on screen.
    void presentSettings();
    // Slides the frame strip out of view or back in 0.25 seconds, the canvas following at every step.
    void toggleTimeline();
    [[nodiscard]] const SharedDrawingLoadableMap& drawingLoadableMap() const { return drawingLoadableMap_; }
    [[nodiscard]] int upperBarHeight() const { return upperBarHeight_; }
    [[nodiscard]] int lowerBarHeight() const;

    bool isNewAsset() const override { return isNewAsset_; }
    QTransform animatedTransitioningTransform() const override;
    std::optional<animated_transitioning::AnimatedTransitioningElement> animatedTransitioningElement() const override;
    void animatedTransitioningWillBegin(bool isPresenting) override;
    void animatedTransitioningDidEnd(bool isPresenting) override { (void)isPresenting; }

    DrawingViewController(const model::DrawingSequenceDocument& document,
        common::ColorSettingsProvider& colorSettingsProvider, bool isAdvancedDrawingToolsEnabled,
        std::shared_ptr<ExportActivitiesProvider> exportActivitiesProvider, bool isNewAsset, bool isModal,
        platform::reactive::Scheduler& scheduler);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLayout(const platform::ui::TraitCollection& traits);
    void applyColors(platform::ui::Appearance appearance);
    void layOut();
    void finish(platform::reactive::Observer<SavedDrawingSequence> observer);
    void synchronize(const DrawingModel& model);
    void refreshRenderingCache(const DrawingModel& model);
    // Says that the selected frame could not be read and so took no edit; once while the alert is open, since
    // every point of a stroke is refused.
    void showUnreadableFrameAlert();
    bool handleKey(const QKeyEvent& event);
    // Moves the tool panels' keys onto the window for the tool that is now active.
    void installToolShortcuts(model::DrawingToolType tool);

    platform::reactive::DisposeBag disposeBag_;
    platform::reactive::BehaviorRelay<bool> isTimelineCollapsedRelay_ { false };
    double timelineOffset_ = 0;
    std::shared_ptr<UpperToolViewController> upper_;
    std::shared_ptr<CanvasViewController> canvas_;
    std::shared_ptr<LowerToolViewController> lower_;
    std::shared_ptr<DrawingTimelineViewController> timeline_;
    SharedDrawingLoadableMap drawingLoadableMap_;
    std::shared_ptr<ExportActivitiesProvider> exportActivitiesProvider_;
    std::optional<QString> projectTitle_;
    bool isNewAsset_;
    bool isModal_;
    platform::reactive::Scheduler& scheduler_;
    std::shared_ptr<DrawingUndoStack> undoStack_;
    std::shared_ptr<DrawingStore> store_;
    platform::reactive::SerialDisposable pendingSynchronization_;
    platform::reactive::PublishSubject<DrawingReducer> settingsReducers_;
    std::vector<QPointer<QWidget>> fillers_;
    // The bands of fillers_ that show the background colour around the canvas.
    std::vector<QPointer<QWidget>> bands_;
    int upperBarHeight_ = 44;
    // The tool whose panel's keys are on the window.
    std::optional<model::DrawingToolType> shortcutsTool_;
    platform::reactive::Observable<SavedDrawingSequence> observable_;
    QPointer<QMessageBox> unreadableFrameAlert_;
};

} // namespace drawing
