#include <ComposerView/OverlayView.hpp>

#include <QPainter>

namespace composer_view {

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void OverlayView::paintEvent(QPaintEvent*)
{
    if (!drawingDelegate) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawingDelegate->drawView(*this, painter);
}

} // namespace composer_view
