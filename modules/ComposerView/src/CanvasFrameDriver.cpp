#include <ComposerView/CanvasFrameDriver.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <Worker/CompositionWorker.hpp>

#include <QPointer>

#include <cmath>
#include <limits>

namespace composer_view {

namespace {

using Token = std::shared_ptr<FrameGuard::Token>;

void drawCanvasFrame(const QPointer<CanvasViewController>& weakCanvas, const model::Composition& composition,
    const std::shared_ptr<const common::CanvasTransformProvider>& provider, const std::any& scratchState, bool draw,
    double tick)
{
    CanvasViewController* canvas = weakCanvas.data();
    if (canvas == nullptr) {
        return;
    }
    canvas->presentFrame(composition, tick, *provider, scratchState, draw);
}

} // namespace

std::optional<platform::gpu::ScissorRect> canvasScissorRect(
    QSizeF drawableSize, double viewWidth, const QTransform& canvasToViewTransform, const QRectF& canvasFrame)
{
    const double width = std::round(drawableSize.width());
    const double height = std::round(drawableSize.height());
    if (!(viewWidth > 0)) {
        return std::nullopt;
    }
    const double scale = width / viewWidth;
    const QRectF box = (canvasToViewTransform * QTransform::fromScale(scale, scale)).mapRect(canvasFrame);
    const double bounds[4]
        = { std::floor(box.left()), std::floor(box.top()), std::ceil(box.right()), std::ceil(box.bottom()) };
    for (const double value : bounds) {
        if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    const auto clamp
        = [](double value, double limit) { return static_cast<int>(std::min(limit, std::max(0.0, value))); };
    const int x0 = clamp(bounds[0], width);
    const int y0 = clamp(bounds[1], height);
    const int x1 = clamp(bounds[2], width);
    const int y1 = clamp(bounds[3], height);
    return platform::gpu::ScissorRect { x0, y0, x1 - x0, y1 - y0 };
}

void renderCanvasForState(const model::CompositionDocument& document, const std::any& scratchState,
    std::optional<double> seekTolerance, bool clipToCanvasFrame, bool updateRenderBlocks, bool draw,
    const std::shared_ptr<const common::CanvasTransformProvider>& provider, CanvasViewController& canvas)
{
    Token token = canvas.updateSemaphore()->tryTake();
    if (!token && scratchState.has_value()) {
        return;
    }
    const model::Composition composition = document.composition;
    const auto tick = static_cast<double>(document.playheadTick);
    const QPointer<CanvasViewController> weakCanvas(&canvas);
    metal_globals::RenderableMTKView* metalView = canvas.metalView();
    if (metalView == nullptr) {
        canvas.view();
        metalView = canvas.metalView();
    }

    metalView->clipScissorRect = clipToCanvasFrame ? canvasScissorRect(metalView->drawableSize(),
                                     canvas.view()->width(), provider->canvasToViewTransform(), composition.canvasFrame)
                                                   : std::nullopt;
    if (updateRenderBlocks) {
        canvas.updateCanvasRenderBlocks(composition.canvasFrame, provider->canvasToViewToRendererTransform());
    }
    if (seekTolerance && *seekTolerance == 0) {
        // The permit stays with the frame until it is drawn, or given back when the seek fails.
        auto held = std::make_shared<Token>(std::move(token));
        worker::CompositionWorker(composition)
            .seekAsync(tick, 0)
            .then([weakCanvas, composition, provider, scratchState, draw, tick, held] {
                drawCanvasFrame(weakCanvas, composition, provider, scratchState, draw, tick);
                held->reset();
            })
            .catchError([held](std::exception_ptr) { held->reset(); });
        return;
    }
    if (seekTolerance) {
        worker::CompositionWorker(composition).seek(tick, *seekTolerance);
    }
    drawCanvasFrame(weakCanvas, composition, provider, scratchState, draw, tick);
}

} // namespace composer_view
