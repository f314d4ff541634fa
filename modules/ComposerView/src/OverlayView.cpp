#include <ComposerView/OverlayView.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <QPainter>

namespace composer_view {

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

OverlayView::~OverlayView()
{
    if (canvasView_) {
        canvasView_->setOverlayPainter({});
    }
}

void OverlayView::setCanvasView(metal_globals::RenderableMTKView* canvasView)
{
    if (canvasView_ == canvasView) {
        return;
    }
    if (canvasView_) {
        canvasView_->setOverlayPainter({});
    }
    canvasView_ = canvasView;
    updateCanvasOverlay();
}

void OverlayView::setNeedsDisplay()
{
    if (canvasView_ && !isHidden()) {
        canvasView_->setNeedsOverlayPaint();
    }
}

void OverlayView::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QWidget::setVisible(visible);
    if (isHidden() != wasHidden) {
        updateCanvasOverlay();
    }
}

void OverlayView::updateCanvasOverlay()
{
    if (!canvasView_) {
        return;
    }
    if (isHidden()) {
        canvasView_->setOverlayPainter({});
    } else {
        canvasView_->setOverlayPainter([this](QPainter& painter) { paint(painter); });
    }
}

void OverlayView::paint(QPainter& painter)
{
    if (!drawingDelegate || !canvasView_) {
        return;
    }
    // The GPU view paints in its own coordinates; the delegate draws in this view's.
    painter.translate(mapTo(window(), QPoint(0, 0)) - canvasView_->mapTo(window(), QPoint(0, 0)));
    painter.setRenderHint(QPainter::Antialiasing);
    drawingDelegate->drawView(*this, painter);
}

} // namespace composer_view
