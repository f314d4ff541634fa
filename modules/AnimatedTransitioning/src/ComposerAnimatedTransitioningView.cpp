#include "ComposerAnimatedTransitioningView.hpp"

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/gpu/GpuError.hpp>

#include <QDebug>

#include <algorithm>

namespace animated_transitioning {

namespace {

// Gives the semaphore back however the draw ends.
class SemaphoreRelease {
public:
    explicit SemaphoreRelease(platform::async::Semaphore& semaphore)
        : semaphore_(semaphore)
    {
    }
    ~SemaphoreRelease() { semaphore_.signal(); }
    SemaphoreRelease(const SemaphoreRelease&) = delete;
    SemaphoreRelease& operator=(const SemaphoreRelease&) = delete;

private:
    platform::async::Semaphore& semaphore_;
};

} // namespace

ComposerAnimatedTransitioningView::ComposerAnimatedTransitioningView(model::ComposedElement composedElement,
    const QTransform& fromTransform, const QTransform& toTransform, const QRect& frame, QWidget* parent)
    : metal_globals::RenderableMTKView(parent)
    , composedElement_(std::move(composedElement))
    , placements_(TransitionPlacements::between(fromTransform, toTransform))
    , viewToRendererTransform_(viewToRendererTransform(frame.size()))
{
    setGeometry(frame);
    setClearColor({ 0, 0, 0, 0 });
    // Over the screens below it: composed with its transparency, never taking a click.
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

ComposerAnimatedTransitioningView::~ComposerAnimatedTransitioningView() { waitForDraw(); }

QTransform ComposerAnimatedTransitioningView::frameTransform(double progress) const
{
    return placements_.at(progress).transform() * viewToRendererTransform_;
}

void ComposerAnimatedTransitioningView::render(double progress, const std::function<void()>& completion)
{
    if (completion) {
        semaphore_.wait();
    } else if (!semaphore_.tryWait()) {
        return;
    }
    const SemaphoreRelease release(semaphore_);
    worker::FrameRequest request;
    request.parentTransform = frameTransform(progress);
    auto layer = worker::makeLayerRenderer(composedElement_, request, 0);
    auto backdrop = backdropRenderer();
    renderer = backdrop ? worker::combinedRenderer({ std::move(backdrop), std::move(layer) }) : std::move(layer);
    draw();
    if (completion) {
        completion();
    }
}

void ComposerAnimatedTransitioningView::setBackdrop(const QImage& picture, const QRect& frame)
{
    if (picture.isNull() || frame.isEmpty() || width() <= 0 || height() <= 0) {
        backdrop_.reset();
        return;
    }
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    try {
        if (backdrop_ && backdrop_->width() == rgba.width() && backdrop_->height() == rgba.height()) {
            // A new picture of the same screen mid-flight: filled in place, since allocating a texture costs
            // frames.
            backdrop_->replaceRegion(rgba.constBits(), static_cast<int>(rgba.bytesPerLine()));
        } else {
            backdrop_ = platform::gpu::Texture::fromImage(metal_globals::MetalGlobals::shared().device(), rgba);
        }
    } catch (const platform::gpu::GpuException& error) {
        // Without its picture the screen is left to fade as widgets.
        backdrop_.reset();
        qWarning().noquote() << "transition backdrop:" << error.what();
        return;
    }
    const double w = width();
    const double h = height();
    const QPointF centre = QRectF(frame).center();
    backdropTransform_ = QTransform(
        frame.width() / w, 0, 0, frame.height() / h, 2 * centre.x() / w - 1, 1 - 2 * centre.y() / h);
}

std::shared_ptr<metal_globals::MetalRenderer> ComposerAnimatedTransitioningView::backdropRenderer() const
{
    if (!backdrop_ || backdropOpacity_ <= 0) {
        return nullptr;
    }
    metal_globals::TexturedQuad quad(backdrop_);
    quad.transform = backdropTransform_;
    quad.opacity = static_cast<float>(std::min(backdropOpacity_, 1.0));
    return metal_globals::texturedQuadsRenderer({ quad });
}

void ComposerAnimatedTransitioningView::waitForDraw()
{
    semaphore_.wait();
    semaphore_.signal();
}

} // namespace animated_transitioning
