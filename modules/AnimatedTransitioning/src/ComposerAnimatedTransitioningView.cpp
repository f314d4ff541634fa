#include "ComposerAnimatedTransitioningView.hpp"

#include <Worker/FrameRenderer.hpp>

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
    renderer = worker::makeLayerRenderer(composedElement_, request, 0);
    draw();
    if (completion) {
        completion();
    }
}

void ComposerAnimatedTransitioningView::waitForDraw()
{
    semaphore_.wait();
    semaphore_.signal();
}

} // namespace animated_transitioning
