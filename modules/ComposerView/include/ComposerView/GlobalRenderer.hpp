#pragma once

#include <ComposerView/CanvasBackdrop.hpp>

#include <ComposerTools/GlobalRendererObj.hpp>

#include <Model/CompositionDocument.hpp>

#include <QPointer>
#include <QTransform>

namespace camera {
class Camera;
}

namespace composer_view {

// Draws the whole open project into another screen's GPU view, with the layer that screen edits in place of the
// editor's selected layer: backdrop, shade and composition, fitted into the view. Synchronous, main thread.
class GlobalRenderer final : public composer_tools::GlobalRendererObj {
public:
    // `camera` null: the application's camera.
    explicit GlobalRenderer(model::CompositionDocument compositionDocument, camera::Camera* camera = nullptr);

    void attach(
        const model::ComposedElement& composedElement, metal_globals::RenderableMTKView* renderableView) override;
    void render(std::int64_t atTick) override;
    void detach() override;

    [[nodiscard]] const model::CompositionDocument& compositionDocument() const { return compositionDocument_; }
    [[nodiscard]] const QTransform& canvasToViewToRendererTransform() const { return canvasToViewToRendererTransform_; }
    [[nodiscard]] bool isMirrored() const { return isMirrored_; }

private:
    [[nodiscard]] camera::Camera& cameraDevice() const;
    void updateTransformAndRenderBlocks();

    model::CompositionDocument compositionDocument_;
    CanvasBackdrop backdrop_;
    std::int64_t startTick_ = 0;
    QPointer<metal_globals::RenderableMTKView> renderableView_;
    QTransform canvasToViewToRendererTransform_;
    bool isMirrored_ = false;
    bool needsCameraStopRunning_ = false;
    bool needsDetachFromCamera_ = false;
    camera::Camera* camera_;
};

} // namespace composer_view
