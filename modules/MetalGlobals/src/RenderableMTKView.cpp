#include "MetalGlobals/RenderableMTKView.hpp"

#include "MetalGlobals/MetalGlobals.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>

namespace metal_globals {

using namespace platform::gpu;

RenderableMTKView::RenderableMTKView(QWidget* parent)
    : QOpenGLWidget(parent)
{
    setFormat(surfaceFormat());
    // The framebuffer keeps the last frame between paints: the view redraws only when told.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

RenderableMTKView::~RenderableMTKView()
{
    makeCurrent();
    multisampleTexture_.reset();
    doneCurrent();
}

void RenderableMTKView::setSampleCount(int sampleCount)
{
    sampleCount_ = std::max(1, sampleCount);
    multisampleTexture_.reset();
}

QSize RenderableMTKView::drawableSize() const
{
    return size() * devicePixelRatio();
}

void RenderableMTKView::draw()
{
    // Drawn at once into the view's framebuffer; Qt shows it with the window's next update.
    frameCommitted_ = false;
    if (isValid() && isVisible()) {
        makeCurrent();
        drawFrame();
        doneCurrent();
        update();
    } else {
        ++rendererId_; // no drawable: the frame is skipped
    }
    // The mirror draws after this view's frame, in its own context.
    if (frameCommitted_ && externalView) {
        externalView->renderer = renderer;
        externalView->draw();
    }
}

void RenderableMTKView::initializeGL()
{
    // The GPU state is made before the first frame so that no frame compiles a program.
    MetalGlobals::shared();
}

void RenderableMTKView::resizeGL(int, int)
{
    multisampleTexture_.reset();
    drawableIsNew_ = true;
}

void RenderableMTKView::paintGL()
{
    // A fresh drawable has no content yet; otherwise Qt's own paints show the last frame.
    if (drawableIsNew_) {
        drawableIsNew_ = false;
        drawFrame();
    }
}

void RenderableMTKView::drawFrame()
{
    const std::uint64_t frame = ++rendererId_;
    const QSize pixels = drawableSize();
    if (pixels.isEmpty()) {
        return;
    }
    MetalGlobals& globals = MetalGlobals::shared();
    const WindowFramebuffer drawable { defaultFramebufferObject(), pixels.width(), pixels.height() };
    RenderPassDescriptor pass;
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.clearColor = clearColor_;
    if (sampleCount_ == 1) {
        pass.colorAttachment.window = drawable;
        pass.colorAttachment.storeAction = StoreAction::store;
    } else {
        if (!multisampleTexture_ || multisampleTexture_->width() != pixels.width()
            || multisampleTexture_->height() != pixels.height() || multisampleTexture_->sampleCount() != sampleCount_) {
            TextureDescriptor descriptor;
            descriptor.textureType = TextureType::type2DMultisample;
            descriptor.pixelFormat = PixelFormat::bgra8Unorm;
            descriptor.width = pixels.width();
            descriptor.height = pixels.height();
            descriptor.sampleCount = sampleCount_;
            descriptor.usage = TextureUsage::renderTarget;
            multisampleTexture_ = globals.device()->makeTexture(descriptor);
        }
        pass.colorAttachment.texture = multisampleTexture_;
        pass.colorAttachment.resolveWindow = drawable;
        pass.colorAttachment.storeAction = StoreAction::multisampleResolve;
    }

    if (renderer) {
        renderers_[frame] = renderer;
    }
    const auto commandBuffer = globals.commandQueue()->makeCommandBuffer();
    for (const auto& each : { renderer, scratchRenderer }) {
        if (each && each->computeBlock()) {
            each->computeBlock()(*commandBuffer);
        }
    }
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    if (!encoder) {
        renderers_.erase(frame);
        return;
    }
    if (canvasRenderBlock) {
        canvasRenderBlock(*encoder);
    }
    if (clipScissorRect) {
        encoder->setScissorRect(*clipScissorRect);
        if (renderer) {
            renderer->renderBlock()(*encoder);
        }
        encoder->setScissorRect({ 0, 0, pixels.width(), pixels.height() });
    } else if (renderer) {
        renderer->renderBlock()(*encoder);
    }
    if (scratchRenderer) {
        scratchRenderer->renderBlock()(*encoder);
    }
    if (shadeRenderBlock) {
        shadeRenderBlock(*encoder);
    }
    encoder->endEncoding();
    commandBuffer->addCompletedHandler([view = QPointer<RenderableMTKView>(this), frame](CommandBuffer&) {
        platform::async::MainQueue::async([view, frame] {
            if (view) {
                view->renderers_.erase(frame);
            }
        });
    });
    commandBuffer->commit();
    frameCommitted_ = true;
}

} // namespace metal_globals
