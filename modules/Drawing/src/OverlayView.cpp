#include "Drawing/OverlayView.hpp"

namespace drawing {

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void OverlayView::paintEvent(QPaintEvent*)
{
    if (!drawingDelegate_) {
        return;
    }
    QPainter painter(this);
    drawingDelegate_->draw(*this, painter);
}

} // namespace drawing
