#pragma once

#include <ComposerTools/CanvasViewController.hpp>
#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/ControllerStore.hpp>
#include <ComposerTools/GlobalRendererObj.hpp>
#include <ComposerTools/TimelineViewController.hpp>
#include <ComposerTools/ToolButton.hpp>
#include <ComposerTools/UpperToolViewController.hpp>

#include <AnimatedTransitioning/AnimatedTransitioning.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QKeyEvent>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace composer_tools {

// Makes the screen's tools, in the order chroma key, crop, mask, for a copy of the layer, the canvas and the
// project's canvas size.
using ComposedElementToolFactory = std::function<std::vector<std::shared_ptr<ComposedElementTool>>(
    const model::ComposedElement& composedElement, CanvasViewController& canvas, const QSizeF& canvasSize)>;

// The full-screen screen on which the user edits one layer with the element tools: the upper toolbar, the canvas,
// the tool buttons, the active tool's panel and the layer's strip, sharing one store. It hands back, once, the
// layer with every tool's result when Done is first tapped, or none when no tool changed it. Main thread.
class ComposerToolsViewController : public platform::ui::ViewController,
                                    public animated_transitioning::AnimatedTransitioningTarget {
public:
    static constexpr double toolButtonWidth = 54;
    static constexpr double toolButtonSpacing = 1;

    ComposerToolsViewController(std::optional<ComposedElementToolType> toolType,
        const model::ComposedElement& composedElement, std::int64_t playheadTick,
        std::shared_ptr<GlobalRendererObj> globalRenderer, const QSizeF& canvasSize,
        const ComposedElementToolFactory& makeTools,
        TimelineThumbnailSource thumbnailSource = TimelineThumbnailSource::standard());
    ~ComposerToolsViewController() override;

    // The edited layer, or none when nothing changed; emitted once, after the first Done, then complete.
    [[nodiscard]] platform::reactive::Observable<std::optional<model::ComposedElement>> observable() const;
    // The presentation has completed: the canvas follows the store and shows.
    void didPresent();

    void selectTool(std::int64_t index);
    void activateTool(ComposedElementToolType type);
    void deactivateActiveTool();
    // Undo or redo to the active tool only; nothing without one.
    void forwardUndoOperation(ComposedElementToolUndoOperation operation);
    // Renders the store's layer at its playhead with the canvas's transform and options.
    void renderCanvas();

    [[nodiscard]] std::optional<ComposedElementToolType> activeToolType() const { return activeToolType_; }
    [[nodiscard]] const std::shared_ptr<ControllerStore>& store() const { return store_; }
    [[nodiscard]] const std::shared_ptr<CanvasViewController>& canvasViewController() const { return canvas_; }
    [[nodiscard]] const std::shared_ptr<UpperToolViewController>& upperToolViewController() const { return upper_; }
    [[nodiscard]] const std::shared_ptr<TimelineViewController>& timelineViewController() const { return timeline_; }
    [[nodiscard]] const std::vector<QPointer<ToolButton>>& toolButtons() const { return toolButtons_; }
    [[nodiscard]] platform::ui::Button* timelineToggleButton() const { return timelineToggleButton_; }
    [[nodiscard]] QWidget* canvasContainerView() const { return canvasContainerView_; }
    [[nodiscard]] QWidget* lowerToolContainerView() const { return lowerToolContainerView_; }
    // How far the strip is pushed below the safe area's bottom: 0 shown, 45 hidden.
    [[nodiscard]] double timelineOffset() const { return timelineOffset_; }
    [[nodiscard]] double upperToolHeight() const { return upperToolHeight_; }
    [[nodiscard]] double lowerToolHeight() const { return lowerToolHeight_; }
    [[nodiscard]] double lowerToolLeading() const { return lowerToolLeading_; }

    // Where the transition puts the layer: fitted into the canvas view like the canvas does, mirrored for the
    // front camera.
    [[nodiscard]] QTransform transitionTargetTransform() const;

    bool isNewAsset() const override { return false; }
    QTransform animatedTransitioningTransform() const override { return transitionTargetTransform(); }
    std::optional<animated_transitioning::AnimatedTransitioningElement> animatedTransitioningElement() const override;
    void animatedTransitioningWillBegin(bool isPresenting) override;
    void animatedTransitioningDidEnd(bool isPresenting) override { (void)isPresenting; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySizeClass(const platform::ui::TraitCollection& traits);
    // The screen's own colours for the appearance.
    void applyColors(platform::ui::Appearance appearance);
    void layoutViews();
    // Ctrl+Z and Ctrl+Shift+Z to the active tool, 1-3 select tools, Ctrl+0 resets the view, Return is Done.
    bool handleKey(const QKeyEvent& event);
    void timelineToggleDown(double timestamp);
    void timelineToggleUp(double timestamp);
    void animateTimelineOffset(double from, double to, bool selected);
    void finish();
    [[nodiscard]] std::shared_ptr<ComposedElementTool> toolOfType(ComposedElementToolType type) const;

    platform::reactive::DisposeBag disposeBag_;
    std::shared_ptr<UpperToolViewController> upper_;
    std::shared_ptr<CanvasViewController> canvas_;
    std::shared_ptr<TimelineViewController> timeline_;
    // What had the keyboard before the screen took it; it gets it back when the screen goes.
    QPointer<QWidget> previousKeyboardFocus_;
    QPointer<QWidget> upperToolContainerView_;
    QPointer<QWidget> lowerToolContainerView_;
    QPointer<QWidget> canvasContainerView_;
    QPointer<QWidget> toolButtonBarView_;
    QPointer<QWidget> toolButtonStackView_;
    std::vector<QPointer<QWidget>> fillViews_;
    std::vector<QPointer<ToolButton>> toolButtons_;
    QPointer<platform::ui::Button> timelineToggleButton_;
    double upperToolHeight_ = 44;
    double lowerToolHeight_ = 56;
    double lowerToolLeading_ = 0;
    double timelineOffset_ = 0;
    std::optional<double> timelineToggleButtonTimestamp_;
    std::vector<std::shared_ptr<ComposedElementTool>> composedElementTools_;
    model::ComposedElement originalComposedElement_;
    std::shared_ptr<ControllerStore> store_;
    std::optional<ComposedElementToolType> activeToolType_;
    std::optional<platform::reactive::Disposable> undoDisposable_;
    std::optional<platform::reactive::Disposable> redoDisposable_;
    platform::reactive::ReplaySubject<std::optional<model::ComposedElement>> result_ { 1 };
    bool isFinished_ = false;
};

} // namespace composer_tools
