#pragma once

#include <ComposerView/CanvasBackdrop.hpp>
#include <ComposerView/FrameGuard.hpp>
#include <ComposerView/OverlayView.hpp>
#include <ComposerView/TouchGestureRecognizer.hpp>

#include <Common/CanvasTransformProvider.hpp>
#include <Common/PanZoomGestureRecognizer.hpp>
#include <Common/StrokeGestureRecognizer.hpp>
#include <Model/Composition.hpp>

#include <MetalGlobals/GpuLayouts.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/LongPressGestureRecognizer.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>

#include <QLabel>
#include <QPointer>

#include <any>
#include <functional>
#include <memory>

namespace metal_globals {
class RenderableMTKView;
}

namespace composer_view {

// The editor's canvas: back to front a checkerboard, the GPU view that shows the composition, and the overlay the
// transform tool draws on (painted into the GPU view's frames); its gesture recognizers, the camera's focus marker
// and lock badge, the backdrop and shade buffers, and the frame guard. It decides nothing: the canvas manager drives
// it. Main thread.
class CanvasViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize pointOfInterestSize { 80, 80 };
    static constexpr QSize lockedLabelSize { 106, 20 };

    explicit CanvasViewController(bool isCheckerboardBackground);
    ~CanvasViewController() override;

    [[nodiscard]] const std::shared_ptr<FrameGuard>& updateSemaphore() const { return updateSemaphore_; }
    [[nodiscard]] metal_globals::RenderableMTKView* metalView() const;
    [[nodiscard]] OverlayView* overlayView() const { return overlayView_; }
    [[nodiscard]] QWidget* backgroundView() const { return backgroundView_; }

    common::PanZoomGestureRecognizer panzoomGestureRecognizer;
    common::StrokeGestureRecognizer strokeGestureRecognizer;
    platform::ui::TapGestureRecognizer singleTapGestureRecognizer;
    platform::ui::TapGestureRecognizer doubleTapGestureRecognizer;
    platform::ui::LongPressGestureRecognizer longPressGestureRecognizer;
    TouchGestureRecognizer touchGestureRecognizer;

    [[nodiscard]] QWidget* pointOfInterestLayer() const { return pointOfInterestLayer_; }
    [[nodiscard]] QLabel* lockedLabelLayer() const { return lockedLabelLayer_; }

    QString debugName = QStringLiteral("DEVICE");
    std::weak_ptr<TransformUpdater> transformUpdater;
    bool isCheckerboardBackground;

    // Shows the checkerboard (transparent clear colour) or hides it (the "composerCanvas" colour).
    void updateBackground();
    void disableGestureRecognizers();
    // Writes the canvas rectangle and the shade ring for the canvas frame under the transform (canvas to clip space)
    // into their buffers and installs the two blocks on the GPU view.
    void updateCanvasRenderBlocks(const QRectF& canvasFrame, const QTransform& transform);
    // Installs the composition's renderer (and the path preview of a tracing tool state) and draws when asked.
    void presentFrame(const model::Composition& composition, double tick,
        const common::CanvasTransformProvider& provider, const std::any& scratchState, bool draw);

    // One texture over the unit quad under a transform, at full opacity.
    static void encodeTexture(platform::gpu::RenderCommandEncoder& encoder, const QTransform& transform,
        const std::shared_ptr<platform::gpu::Texture>& texture);

    // The clear colour in use, for tests.
    [[nodiscard]] const platform::gpu::ClearColor& clearColor() const { return clearColor_; }
    [[nodiscard]] const CanvasBackdrop& backdrop() const { return backdrop_; }

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    void setClearColor(const platform::gpu::ClearColor& color);
    // The checkerboard is drawn by the GPU view itself: a view under a GPU view does not show through it on screen.
    void updateCheckerboardTexture();
    void installCanvasRenderBlock();

    platform::reactive::DisposeBag disposeBag_;
    std::shared_ptr<FrameGuard> updateSemaphore_ = FrameGuard::create();
    QPointer<QWidget> backgroundView_;
    QPointer<metal_globals::RenderableMTKView> metalView_;
    QPointer<OverlayView> overlayView_;
    QPointer<QWidget> pointOfInterestLayer_;
    QPointer<QLabel> lockedLabelLayer_;
    CanvasBackdrop backdrop_;
    std::function<void(platform::gpu::RenderCommandEncoder&)> backdropBlock_;
    std::shared_ptr<platform::gpu::Texture> checkerboardTexture_;
    platform::gpu::ClearColor clearColor_;
};

} // namespace composer_view
