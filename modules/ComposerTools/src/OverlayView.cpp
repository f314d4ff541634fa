#include <ComposerTools/OverlayView.hpp>

#include <QPainter>

namespace composer_tools {

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void OverlayView::paintEvent(QPaintEvent*)
{
    const auto provider = transformProvider.lock();
    if (!drawingDelegate || !provider) {
        return;
    }
    QPainter painter(this);
    drawingDelegate->draw(*this, painter, *provider);
}

} // namespace composer_tools
