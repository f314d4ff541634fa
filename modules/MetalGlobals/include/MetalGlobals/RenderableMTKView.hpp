#pragma once

#include <MetalGlobals/MetalRenderer.hpp>

#include <platform/gpu/RenderPass.hpp>
#include <platform/gpu/Texture.hpp>

#include <QOpenGLWidget>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::gpu {
class CommandBuffer;
} // namespace platform::gpu

class QPainter;

namespace metal_globals {

class KeptFrame;

// The on-screen GPU view. It draws only when told (draw()), never on its own schedule: a canvas block, the
// main renderer (clipped to clipScissorRect when set), the scratch renderer and the shade block, in that order,
// straight into the widget's framebuffer (single-sample: the shaders smooth edges), or, for content that needs
// multisampling, into a multisampled target resolved into it. With an overlay painter, the frame is drawn into a
// kept copy instead, which is put onto the framebuffer with the overlay painted over it. A
// see-through view (stacked on top, clear colour not opaque) draws into a texture that is copied onto the
// framebuffer as straight colour. Each frame's main renderer is kept until the GPU has finished the frame. A
// mirror view (for an external display, usually another top-level window) draws the same main renderer right
// after each frame. GUI thread only.
class RenderableMTKView : public QOpenGLWidget {
    Q_OBJECT

public:
    using RenderBlock = MetalRenderer::RenderBlock;
    // Paints in the view's logical pixels, over the frame.
    using OverlayPainter = std::function<void(QPainter&)>;

    explicit RenderableMTKView(QWidget* parent = nullptr);
    ~RenderableMTKView() override;

    std::shared_ptr<MetalRenderer> renderer;
    std::shared_ptr<MetalRenderer> scratchRenderer;
    RenderBlock canvasRenderBlock;
    RenderBlock shadeRenderBlock;
    // In pixels of the drawable, origin at the top left.
    std::optional<platform::gpu::ScissorRect> clipScissorRect;
    QPointer<RenderableMTKView> externalView;

    // Samples per pixel the frame is drawn with: 1 (the default) draws straight into the drawable; more draws
    // into a multisampled target first, for content that cannot smooth its own edges.
    void setSampleCount(int sampleCount);
    [[nodiscard]] int sampleCount() const { return sampleCount_; }
    void setClearColor(const platform::gpu::ClearColor& clearColor) { clearColor_ = clearColor; }

    // Draws a frame now (when the view is on screen).
    void draw();

    // What is painted over every frame of an opaque view, premultiplied, into the view's own framebuffer, with each
    // frame: no surface above the view, so widgets placed over the view stay above what it paints.
    // Empty (the default): nothing is painted over the frames.
    void setOverlayPainter(OverlayPainter painter);
    // Paints the overlay again over the last frame once the events of this turn are done, without drawing the frame.
    void setNeedsOverlayPaint();
    // A new frame is shown by asking the parent to compose a pixel under the view (the default), so that Qt does
    // not repaint the view's whole area in the window's raster layer; that pixel repaints any painting widget over
    // it, though. A view under such a widget turns this off and is updated itself.
    void setComposedThroughParent(bool composedThroughParent) { composedThroughParent_ = composedThroughParent; }

    [[nodiscard]] std::uint64_t rendererId() const { return rendererId_; }
    // Main renderers of frames the GPU has not finished yet.
    [[nodiscard]] std::size_t pendingRendererCount() const { return renderers_.size(); }
    [[nodiscard]] QSize drawableSize() const;

protected:
    bool event(QEvent* event) override;
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;

private:
    void drawFrame();
    // Has the window compose the framebuffer's content again.
    void showFramebuffer();
    [[nodiscard]] bool isSeeThrough() const;
    [[nodiscard]] bool isOverlaid() const { return overlayPainter_ && !isSeeThrough(); }
    // The kept frame onto the framebuffer and the overlay over it; without an overlay, the kept frame is given up.
    void paintOverlay();
    void releaseKeptFrame();
    static std::shared_ptr<platform::gpu::Texture> makeTarget(QSize pixels, int sampleCount, unsigned usage);
    // Copies the see-through texture onto the drawable as straight colour; false when no pass could be made.
    bool copyStraight(
        platform::gpu::CommandBuffer& commandBuffer, const platform::gpu::WindowFramebuffer& drawable) const;

    std::uint64_t rendererId_ = 0;
    std::map<std::uint64_t, std::shared_ptr<MetalRenderer>> renderers_;
    int sampleCount_ = 1;
    platform::gpu::ClearColor clearColor_;
    std::shared_ptr<platform::gpu::Texture> multisampleTexture_;
    // A see-through view's frame, premultiplied, before it is copied onto the drawable.
    std::shared_ptr<platform::gpu::Texture> seeThroughTexture_;
    OverlayPainter overlayPainter_;
    // The last frame without the overlay, while there is an overlay; of the current context.
    std::unique_ptr<KeptFrame> keptFrame_;
    bool overlayNeedsPaint_ = false;
    bool overlayPaintPosted_ = false;
    bool composedThroughParent_ = true;
    bool frameCommitted_ = false;
    bool drawableIsNew_ = true;
};

} // namespace metal_globals
