#pragma once

#include "Drawing/CanvasPanZoom.hpp"
#include "Drawing/DrawingStoreData.hpp"
#include "Drawing/DrawingTool.hpp"
#include "Drawing/DrawingToolPropertiesViewController.hpp"
#include "Drawing/DrawingView.hpp"
#include "Drawing/LowerToolViewController.hpp"
#include "Drawing/OverlayView.hpp"

#include <Common/CanvasTransformProvider.hpp>
#include <Common/ColorSettingsProvider.hpp>
#include <Common/PanZoomGestureRecognizer.hpp>
#include <Common/StrokeGestureRecognizer.hpp>

#include <MetalGlobals/DisplayLink.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Relays.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/LongPressGestureRecognizer.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The GPU view stays out of public headers: only the GPU layers see OpenGL.
namespace metal_globals {
class RenderableMTKView;
}

namespace drawing {

// The loadables of a sequence's frames, shared by reference between the editor and its children.
using SharedDrawingLoadableMap = std::shared_ptr<DrawingLoadableMap>;

// Makes the display link playback ticks on (tests give a fake one).
using DisplayLinkFactory = std::function<std::unique_ptr<metal_globals::DisplayLink>()>;

// The middle of the drawing editor: the selected frame drawn by the raster engine (DrawingView), a GPU view that
// shows frames while the strip scrolls and during playback, the frames around the selected one as faint ghosts,
// and on top the overlay that takes every touch and on which the active tool draws. Tool gestures, pan and zoom,
// the tool panels and the colour button become reducers (`stateObservables`); the canvas follows the store.
class CanvasViewController final : public platform::ui::ViewController,
                                   public common::CanvasTransformProvider,
                                   public ViewDrawingDelegate {
    Q_OBJECT

public:
    static constexpr std::array<double, 3> ghostAlphas { 0.2, 0.16, 0.12 };

    CanvasViewController(SharedDrawingLoadableMap drawingLoadableMap,
        std::map<model::DrawingToolType, DrawingToolButtonAnchors> toolButtonAnchorMap,
        const std::vector<platform::reactive::Observable<model::DrawingToolType>>& toggleToolPanelObservables,
        platform::ui::Button* colorButton, common::ColorSettingsProvider& colorSettingsProvider, bool isModal);
    ~CanvasViewController() override;

    [[nodiscard]] std::shared_ptr<DrawingStore> store() const { return store_; }
    // Once, with a store: a second call or a null store stops the program.
    void setStore(std::shared_ptr<DrawingStore> store);

    // Built on first use.
    [[nodiscard]] const std::vector<platform::reactive::Observable<DrawingReducer>>& stateObservables();

    // Redraws from the model as the action requires (none: everything, with the transforms as they are flagged).
    void render(const DrawingModel& model, std::optional<DrawingAction> action);
    void setNeedsUpdateTransforms() { needsUpdateTransforms_ = true; }

    [[nodiscard]] OverlayView* overlayView() const { return overlayView_; }
    [[nodiscard]] DrawingView* drawingView() const { return drawingView_; }
    [[nodiscard]] metal_globals::RenderableMTKView* metalView() const { return metalView_; }
    [[nodiscard]] const Tool& activeTool() const { return *activeTool_; }
    [[nodiscard]] EnabledRecognizers enabledToolRecognizers() const;
    [[nodiscard]] DrawingToolPropertiesViewController* toolPropertiesViewController(model::DrawingToolType type) const;

    // Onion skins: the ghost views of the frames around the selected one, by drawing id.
    [[nodiscard]] const std::map<QUuid, QPointer<metal_globals::RenderableMTKView>>& ghostViews() const
    {
        return drawingUUIDToGhostViewMap_;
    }
    // The alpha a ghost of that frame is drawn with; none without a ghost.
    [[nodiscard]] std::optional<double> ghostAlpha(const QUuid& drawingId) const;
    [[nodiscard]] std::size_t unusedGhostViewCount() const { return unusedGhostViews_.size(); }
    void updateGhosts(const model::DrawingSequenceDocument& document);
    void hideGhosts();

    // Playback: toggled by the play button; any touch on the editor stops it.
    [[nodiscard]] const platform::reactive::BehaviorRelay<bool>& isPlayingRelay() const { return isPlayingRelay_; }
    void togglePlayback();
    [[nodiscard]] std::int64_t playDrawingIndex() const { return playDrawingIndex_; }
    void setDisplayLinkFactory(DisplayLinkFactory factory) { displayLinkFactory_ = std::move(factory); }
    [[nodiscard]] QWidget* touchCapturingView() const { return touchCapturingView_; }

    QTransform viewToCanvasTransform() const override { return transforms_.viewToCanvas; }
    QTransform canvasToViewTransform() const override { return transforms_.canvasToView; }
    QTransform canvasToViewToRendererTransform() const override { return transforms_.canvasToViewToRenderer; }

    void draw(QWidget& view, QPainter& painter) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void subscribe();
    void update(const DrawingModel& model, DrawingAction action);
    void setActiveTool(model::DrawingToolType type);
    void ghostStep(const DrawingModel& model);
    void rerenderGhosts(const model::DrawingSequenceDocument& document);
    void showSelectedFrameOnMetalView(const model::DrawingSequenceDocument* document);
    void writeDocument(const model::DrawingSequenceDocument& document);
    metal_globals::RenderableMTKView* makeGhostView();
    [[nodiscard]] std::shared_ptr<worker::DrawingLoadable> loadable(const QUuid& drawingId) const;
    // The frame's loadable, loaded first when it is not: frames other than the selected one are drawn (as ghosts,
    // while scrolling, in playback) from their stored geometry.
    [[nodiscard]] std::shared_ptr<worker::DrawingLoadable> loadedFrame(const QUuid& drawingId) const;

    // Panels and the colour button.
    void showToolPropertiesPanel(DrawingToolPropertiesViewController& panel);
    void toggleToolPropertiesPanel(model::DrawingToolType type);
    void showToolPropertiesPanelForSelectedTool(const model::DrawingSequenceDocument& document);
    void syncColorChooser(const model::DrawingSequenceDocument& document);
    [[nodiscard]] platform::reactive::Observable<DrawingReducer> colorButtonObservable();
    [[nodiscard]] DrawingReducer colorPickerReducer(platform::ui::GestureState state);

    // Playback.
    void preparePlayback();
    void startPlayback();
    void stopPlayback();
    void handleDisplayLink();

    platform::reactive::DisposeBag disposeBag_;
    platform::reactive::BehaviorRelay<bool> isPlayingRelay_ { false };
    SharedDrawingLoadableMap drawingLoadableMap_;
    std::map<model::DrawingToolType, DrawingToolButtonAnchors> toolButtonAnchorMap_;
    QPointer<platform::ui::Button> colorButton_;
    common::ColorSettingsProvider& colorSettingsProvider_;
    bool isModal_;

    // Owned by the root view once it is loaded.
    DrawingView* drawingView_;
    metal_globals::RenderableMTKView* metalView_;
    // Watched: the controller may outlive the views (its destructor lets go of the overlay only if it still stands).
    QPointer<OverlayView> overlayView_;
    std::unique_ptr<QWidget> pendingViews_;

    common::PanZoomGestureRecognizer panZoomGestureRecognizer_;
    platform::ui::LongPressGestureRecognizer longPressGestureRecognizer_;
    platform::ui::TapGestureRecognizer singleTapGestureRecognizer_;
    common::StrokeGestureRecognizer strokeGestureRecognizer_;
    platform::ui::PanGestureRecognizer colorPickerGestureRecognizer_;

    std::vector<std::unique_ptr<Tool>> tools_;
    const Tool* activeTool_ = nullptr;
    std::map<model::DrawingToolType, std::shared_ptr<DrawingToolPropertiesViewController>>
        toolPropertiesViewControllerMap_;
    // The panel that was on screen when a colour pick began.
    QPointer<DrawingToolPropertiesViewController> panelHiddenForPick_;
    std::shared_ptr<DrawingToolPropertiesViewController> colorPanel_;

    bool displayLinkBusy_ = false;
    std::unique_ptr<metal_globals::DisplayLink> displayLink_;
    DisplayLinkFactory displayLinkFactory_;
    std::int64_t playDrawingIndex_ = 0;
    QPointer<QWidget> touchCapturingView_;

    CanvasViewTransforms transforms_;
    bool needsUpdateTransforms_ = true;
    bool isSubscribed_ = false;
    std::map<QUuid, QPointer<metal_globals::RenderableMTKView>> drawingUUIDToGhostViewMap_;
    std::vector<QPointer<metal_globals::RenderableMTKView>> unusedGhostViews_;
    std::function<void(QPainter&, const DrawingModel&, const common::CanvasTransformProvider&)> drawToolBlock_;

    std::optional<std::vector<platform::reactive::Observable<DrawingReducer>>> stateObservables_;
    std::shared_ptr<DrawingStore> store_;
};

} // namespace drawing
