#include "MetalGlobals/RenderableMTKView.hpp"

#include "MetalGlobals/MetalGlobals.hpp"

#include "KeptFrame.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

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
    // The base class destroys the context after this part of the view is gone.
    if (context() != nullptr) {
        disconnect(context(), nullptr, this, nullptr);
    }
    makeCurrent();
    multisampleTexture_.reset();
    seeThroughTexture_.reset();
    keptFrame_.reset();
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

namespace {

// Asks the view to paint its overlay again, after the other events of this turn.
const QEvent::Type overlayPaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void RenderableMTKView::draw()
{
    // Drawn at once into the view's framebuffer (or the kept frame, put there under the overlay at once too);
    // Qt shows it with the window's next composition.
    frameCommitted_ = false;
    if (isValid() && isVisible()) {
        makeCurrent();
        drawFrame();
        if (overlayNeedsPaint_) {
            overlayNeedsPaint_ = false;
            paintOverlay();
        }
        doneCurrent();
        showFramebuffer();
    } else {
        ++rendererId_; // no drawable: the frame is skipped
    }
    // The mirror draws after this view's frame, in its own context.
    if (frameCommitted_ && externalView) {
        externalView->renderer = renderer;
        externalView->draw();
    }
}

void RenderableMTKView::setOverlayPainter(OverlayPainter painter)
{
    overlayPainter_ = std::move(painter);
    setNeedsOverlayPaint();
}

void RenderableMTKView::setNeedsOverlayPaint()
{
    // Many requests in one turn of the event loop, and a frame drawn among them, paint the overlay once.
    overlayNeedsPaint_ = true;
    if (!overlayPaintPosted_) {
        overlayPaintPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(overlayPaintEvent), Qt::LowEventPriority);
    }
}

bool RenderableMTKView::event(QEvent* event)
{
    if (event->type() != overlayPaintEvent) {
        return QOpenGLWidget::event(event);
    }
    overlayPaintPosted_ = false;
    if (!overlayNeedsPaint_) {
        return true; // a frame drawn meanwhile painted it
    }
    if (!isValid() || !isVisible()) {
        update(); // painted with the view's first paint
        return true;
    }
    overlayNeedsPaint_ = false;
    makeCurrent();
    paintOverlay();
    doneCurrent();
    showFramebuffer();
    return true;
}

void RenderableMTKView::showFramebuffer()
{
    // The framebuffer is the view's texture already: the window only has to compose it again. update() would also
    // make Qt repaint and upload the view's whole area in the window's raster layer whenever any other widget is
    // dirty in the same turn; a one-pixel update of the parent under the view asks for the same composition and
    // joins the other widgets' updates. A see-through or top-level view, or one under a painting widget, updates
    // itself.
    QWidget* parent = parentWidget();
    if (parent == nullptr || isSeeThrough() || !composedThroughParent_) {
        update();
        return;
    }
    parent->update(QRect(geometry().topLeft(), QSize(1, 1)));
}

void RenderableMTKView::initializeGL()
{
    // The GPU state is made before the first frame so that no frame compiles a program.
    MetalGlobals::shared();
    // The kept frame belongs to this context: a new one (the view moved to another window) keeps its own.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &RenderableMTKView::releaseKeptFrame,
        Qt::UniqueConnection);
}

void RenderableMTKView::releaseKeptFrame()
{
    if (!keptFrame_) {
        return;
    }
    makeCurrent();
    keptFrame_.reset();
    doneCurrent();
}

void RenderableMTKView::resizeGL(int, int)
{
    multisampleTexture_.reset();
    seeThroughTexture_.reset();
    drawableIsNew_ = true;
}

void RenderableMTKView::paintGL()
{
    // A fresh drawable has no content yet; otherwise Qt's own paints show the last frame.
    if (drawableIsNew_) {
        drawableIsNew_ = false;
        drawFrame();
    }
    if (overlayNeedsPaint_) {
        overlayNeedsPaint_ = false;
        paintOverlay();
    }
    // Qt shows what is in the framebuffer it bound for this paint.
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

bool RenderableMTKView::isSeeThrough() const
{
    return testAttribute(Qt::WA_AlwaysStackOnTop) && clearColor_.alpha < 1;
}

void RenderableMTKView::paintOverlay()
{
    const QSize pixels = drawableSize();
    if (pixels.isEmpty() || isSeeThrough()) {
        return;
    }
    if (!overlayPainter_) {
        // Back to the frame alone, drawn straight into the framebuffer from now on.
        if (keptFrame_ && keptFrame_->fits(pixels, devicePixelRatioF())) {
            keptFrame_->paintOnto(defaultFramebufferObject(), {});
        }
        keptFrame_.reset();
        return;
    }
    if (!keptFrame_ || !keptFrame_->fits(pixels, devicePixelRatioF())) {
        // The last frame was drawn straight into the framebuffer, which shows nothing over it yet.
        keptFrame_ = std::make_unique<KeptFrame>(pixels, devicePixelRatioF());
        keptFrame_->copyFrom(defaultFramebufferObject());
    }
    keptFrame_->paintOnto(defaultFramebufferObject(), overlayPainter_);
}

std::shared_ptr<Texture> RenderableMTKView::makeTarget(QSize pixels, int sampleCount, unsigned usage)
{
    TextureDescriptor descriptor;
    descriptor.textureType = sampleCount > 1 ? TextureType::type2DMultisample : TextureType::type2D;
    descriptor.pixelFormat = PixelFormat::bgra8Unorm;
    descriptor.width = pixels.width();
    descriptor.height = pixels.height();
    descriptor.sampleCount = sampleCount;
    descriptor.usage = usage;
    return MetalGlobals::shared().device()->makeTexture(descriptor);
}

bool RenderableMTKView::copyStraight(CommandBuffer& commandBuffer, const WindowFramebuffer& drawable) const
{
    RenderPassDescriptor pass;
    pass.colorAttachment.window = drawable;
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.storeAction = StoreAction::store;
    auto encoder = commandBuffer.makeRenderCommandEncoder(pass);
    if (!encoder) {
        return false;
    }
    const MetalGlobals& globals = MetalGlobals::shared();
    encoder->setRenderPipelineState(*globals.straightColourPipelineState());
    encoder->setFragmentTexture(seeThroughTexture_.get(), 0);
    encoder->setFragmentSamplerState(*globals.textureSamplerState(true), 0);
    encoder->drawPrimitives(PrimitiveType::triangle, 0, 3);
    encoder->endEncoding();
    return true;
}

void RenderableMTKView::drawFrame()
{
    const std::uint64_t frame = ++rendererId_;
    const QSize pixels = drawableSize();
    if (pixels.isEmpty()) {
        return;
    }
    MetalGlobals& globals = MetalGlobals::shared();
    // An overlaid frame is kept without the overlay, which the view's next paint puts over a copy of it.
    const bool overlaid = isOverlaid();
    if (!overlaid) {
        keptFrame_.reset();
    } else if (!keptFrame_ || !keptFrame_->fits(pixels, devicePixelRatioF())) {
        keptFrame_ = std::make_unique<KeptFrame>(pixels, devicePixelRatioF());
    }
    const WindowFramebuffer drawable { overlaid ? keptFrame_->framebuffer() : defaultFramebufferObject(),
        pixels.width(), pixels.height() };
    // The window system blends a see-through view's pixels as straight colour, so such a view draws into a
    // texture and copies that onto its drawable made straight; drawn premultiplied directly, every pixel that is
    // not opaque would add its colour times its alpha twice over and darken what lies under it.
    const bool seeThrough = isSeeThrough();
    if (!seeThrough) {
        seeThroughTexture_.reset();
    } else if (!seeThroughTexture_ || seeThroughTexture_->width() != pixels.width()
        || seeThroughTexture_->height() != pixels.height()) {
        seeThroughTexture_ = makeTarget(pixels, 1, TextureUsage::renderTarget | TextureUsage::shaderRead);
    }
    RenderPassDescriptor pass;
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.clearColor = clearColor_;
    if (sampleCount_ == 1) {
        pass.colorAttachment.texture = seeThroughTexture_;
        if (!seeThrough) {
            pass.colorAttachment.window = drawable;
        }
        pass.colorAttachment.storeAction = StoreAction::store;
    } else {
        if (!multisampleTexture_ || multisampleTexture_->width() != pixels.width()
            || multisampleTexture_->height() != pixels.height() || multisampleTexture_->sampleCount() != sampleCount_) {
            multisampleTexture_ = makeTarget(pixels, sampleCount_, TextureUsage::renderTarget);
        }
        pass.colorAttachment.texture = multisampleTexture_;
        pass.colorAttachment.resolveTexture = seeThroughTexture_;
        if (!seeThrough) {
            pass.colorAttachment.resolveWindow = drawable;
        }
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
    if (seeThrough && !copyStraight(*commandBuffer, drawable)) {
        renderers_.erase(frame);
        return;
    }
    commandBuffer->addCompletedHandler([view = QPointer<RenderableMTKView>(this), frame](CommandBuffer&) {
        platform::async::MainQueue::async([view, frame] {
            if (view) {
                view->renderers_.erase(frame);
            }
        });
    });
    commandBuffer->commit();
    frameCommitted_ = true;
    if (overlaid) {
        overlayNeedsPaint_ = true;
    }
}

} // namespace metal_globals
