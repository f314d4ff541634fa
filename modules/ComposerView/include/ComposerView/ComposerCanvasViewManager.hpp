#pragma once

#include <ComposerView/CanvasTouch.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerTransformTool.hpp>
#include <platform/ui/NamedColorCache.hpp>
#include <ComposerView/ProjectLockManager.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace camera {
class Camera;
}

namespace composer_view {

// Binds the editor canvas to the editor's view model: keeps the transforms between canvas, view and renderer
// coordinates, renders every published state (seeking the layers first where the change needs it), enables the
// canvas, shows the camera's focus point and lock over a selected camera layer, and turns the canvas's gestures
// into state actions. Main thread.
class ComposerCanvasViewManager final : public common::CanvasTransformProvider,
                                        public ViewDrawingDelegate,
                                        public TransformUpdater,
                                        public std::enable_shared_from_this<ComposerCanvasViewManager> {
public:
    using ActionStream = composer_view_model::ComposerViewModel::ActionStream;
    static constexpr double defaultInset = 20;
    static constexpr double tapCycleInterval = 3;
    static constexpr double anchorClearance = 20;

    // `camera` null: the application's camera. `settings` null: the application settings at each gesture.
    [[nodiscard]] static std::shared_ptr<ComposerCanvasViewManager> create(CanvasViewController* canvas,
        bool isAdvancedCanvas, camera::Camera* camera = nullptr,
        std::optional<TransformToolSettings> settings = std::nullopt);
    ~ComposerCanvasViewManager() override;

    // Set once; a second assignment stops the program ("ERROR: SET VIEW MODEL").
    void setViewModel(std::shared_ptr<composer_view_model::ComposerViewModel> viewModel);
    [[nodiscard]] const std::shared_ptr<composer_view_model::ComposerViewModel>& viewModel() const
    {
        return viewModel_;
    }

    std::shared_ptr<ProjectLockManager> projectLockManager;
    QPointer<QWidget> sizingView;
    bool isMirrored = false;
    bool isClippedToCanvasFrame = false;
    bool isFocusAndExposureInfoHidden = false;
    std::optional<QPointF> overrideViewCenter;
    std::optional<double> overrideViewScale;
    std::optional<double> overrideViewInset;

    [[nodiscard]] bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);
    // Refits the canvas when the sizing view's size or place changes.
    void observeSizingView();
    void setNeedsUpdateTransforms() override;
    void updatePointOfInterestLayer(const std::optional<model::CompositionDocument>& document = std::nullopt);
    void updateLockedLabelLayer(const std::optional<model::CompositionDocument>& document = std::nullopt);

    // The gestures' actions for the view model: pan-zoom, transform tool touches, double tap, single tap.
    [[nodiscard]] const std::vector<ActionStream>& stateObservables();

    QTransform viewToCanvasTransform() const override { return viewToCanvasTransform_; }
    QTransform canvasToViewTransform() const override { return canvasToViewTransform_; }
    QTransform canvasToViewToRendererTransform() const override { return canvasToViewToRendererTransform_; }
    // The factor that fits the canvas frame into the sizing rectangle at view scale 1.
    [[nodiscard]] double fitFactor() const { return fitFactor_; }

    void drawView(QWidget& view, QPainter& painter) override;

    // For tests: the transforms are recomputed for this document now.
    void updateTransforms(const model::CompositionDocument& document);
    // Clock of the tap cycling, seconds; tests replace it.
    std::function<double()> mediaTime;

private:
    ComposerCanvasViewManager(CanvasViewController* canvas, bool isAdvancedCanvas, camera::Camera* camera,
        std::optional<TransformToolSettings> settings);
    void subscribe();
    void applyCanvasState(const composer_view_model::ComposerState& state);
    void drawSoon();
    [[nodiscard]] camera::Camera& cameraDevice() const;
    [[nodiscard]] bool isLongPressAllowed(const QPointF& location) const;
    // Where a long press (or a right click) at the view location lands on the selected camera layer.
    void lockFocusAndExposure(const QPointF& location);

    composer_view_model::ComposerStateAction panZoomAction(platform::ui::GestureState recognizerState);
    composer_view_model::ComposerStateAction resetMotionAction(platform::ui::GestureState recognizerState);
    composer_view_model::ComposerStateAction selectionAction();
    [[nodiscard]] bool isTouchAllowed(platform::ui::GestureState recognizerState) const;
    [[nodiscard]] std::vector<CanvasTouch> canvasTouches();
    bool setCameraPointOfInterest(
        const std::optional<model::ComposedElement>& element, std::int64_t tick, bool continuous, QPointF canvasPoint);

    platform::reactive::DisposeBag disposeBag_;
    bool isAdvancedCanvas_;
    QTransform canvasToViewTransform_;
    QTransform viewToCanvasTransform_;
    QTransform canvasToViewToRendererTransform_;
    double fitFactor_ = 1;
    bool needsUpdateTransforms_ = true;
    bool needsUpdateRenderBlocks_ = true;
    bool isDrawQueued_ = false;
    double lastTapTime_ = 0;
    QPointer<CanvasViewController> canvasViewController_;
    camera::Camera* camera_;
    std::optional<TransformToolSettings> settings_;
    bool isEnabled_ = false;
    std::optional<std::vector<ActionStream>> stateObservables_;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel_;
    platform::ui::NamedColorCache overlayColors_;
};

} // namespace composer_view
