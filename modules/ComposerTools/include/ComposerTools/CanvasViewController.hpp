#pragma once

#include <ComposerTools/CanvasTransforms.hpp>
#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/ControllerStore.hpp>
#include <ComposerTools/GlobalRendererObj.hpp>
#include <ComposerTools/OverlayView.hpp>

#include <Common/PanZoomGestureRecognizer.hpp>
#include <MetalGlobals/RendererOptions.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace metal_globals {
class RenderableMTKView;
}

namespace composer_tools {

// The element tools screen's canvas: the edited layer alone, large, on a GPU view, with the active tool's overlay
// above it; two fingers (Ctrl+wheel, middle drag) pan and zoom it. While the strip scrolls it shows the whole
// project through the global renderer instead. Main thread.
class CanvasViewController : public platform::ui::ViewController,
                             public ViewToImageTransformProvider,
                             public OverlayViewRefresher,
                             public InsetViewInstaller {
public:
    explicit CanvasViewController(std::shared_ptr<GlobalRendererObj> globalRenderer);
    ~CanvasViewController() override;

    [[nodiscard]] metal_globals::RenderableMTKView* metalView();
    [[nodiscard]] OverlayView* overlayView();
    [[nodiscard]] common::PanZoomGestureRecognizer& panzoomGestureRecognizer() { return panzoomGestureRecognizer_; }

    // The canvas's reducers for the store: pan and zoom.
    [[nodiscard]] const std::vector<ControllerMutationStream>& stateObservables();
    // Subscribes to the store (the canvas then first sees its latest state); the host sets it once presented.
    void setStore(std::shared_ptr<ControllerStore> store);
    [[nodiscard]] const std::shared_ptr<ControllerStore>& store() const { return store_; }

    // How every render of the layer leaves parts out; the active tool's, empty while none is active.
    metal_globals::RendererOptions rendererOptions;

    void updateTransforms(const ControllerDocument& document);
    // Renders the layer of the document at its playhead with the current transform and options; draws unless the
    // camera draws this view.
    void renderLayer(const ControllerDocument& document);

    // A tool's recognizers on the overlay, each waiting for the pan-zoom recognizer to fail.
    void addGestureRecognizers(const std::vector<platform::ui::GestureRecognizer*>& recognizers);
    void removeGestureRecognizers(const std::vector<platform::ui::GestureRecognizer*>& recognizers);

    [[nodiscard]] bool isMirrored() const { return isMirrored_; }
    [[nodiscard]] bool isGlobalRender() const { return isGlobalRender_; }
    [[nodiscard]] double renderScale() const { return transforms_.renderScale; }
    [[nodiscard]] QTransform canvasToImageTransform() const { return canvasToImageTransform_; }

    QTransform viewToCanvasTransform() const override { return transforms_.viewToCanvasTransform; }
    QTransform canvasToViewTransform() const override { return transforms_.canvasToViewTransform; }
    QTransform canvasToViewToRendererTransform() const override { return transforms_.canvasToViewToRendererTransform; }
    QTransform viewToTransformedImageTransform() const override { return transforms_.viewToTransformedImageTransform; }
    QTransform viewToUntransformedImageTransform() const override
    {
        return transforms_.viewToUntransformedImageTransform;
    }
    void refreshOverlayView() override;
    void installInsetView(InsetView& inset) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(const ControllerState& state);
    void handleInitState(const ControllerDocument& document);
    void beginGlobalRender(const ControllerDocument& document);
    void endGlobalRender(const ControllerDocument& document);

    platform::reactive::DisposeBag disposeBag_;
    QPointer<metal_globals::RenderableMTKView> metalView_;
    QPointer<OverlayView> overlayView_;
    bool isCameraElement_ = false;
    bool isMirrored_ = false;
    QTransform canvasToImageTransform_;
    CanvasTransforms transforms_;
    std::shared_ptr<GlobalRendererObj> globalRenderer_;
    bool isGlobalRender_ = false;
    common::PanZoomGestureRecognizer panzoomGestureRecognizer_;
    std::optional<std::vector<ControllerMutationStream>> stateObservables_;
    std::shared_ptr<ControllerStore> store_;
};

} // namespace composer_tools
