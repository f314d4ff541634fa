#include "ColorSampleView.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace color_view {

namespace {

constexpr qreal sampleRadius = 8.0;

QPainterPath roundedSample(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(1, 1, -1, -1), sampleRadius, sampleRadius);
    return path;
}

} // namespace

void drawCheckerboard(QPainter& painter, const QRectF& rect, qreal cell)
{
    painter.fillRect(rect, Qt::white);
    const int columns = static_cast<int>(std::ceil(rect.width() / cell));
    const int rows = static_cast<int>(std::ceil(rect.height() / cell));
    for (int row = 0; row < rows; ++row) {
        for (int column = row % 2; column < columns; column += 2) {
            const QRectF square(rect.left() + column * cell, rect.top() + row * cell, cell, cell);
            painter.fillRect(square.intersected(rect), QColor(204, 204, 204));
        }
    }
}

ColorSampleView::ColorSampleView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(36, 36);
}

void ColorSampleView::setColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

void ColorSampleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedSample(rect());
    painter.setClipPath(path);
    if (!color_ || color_->alpha() < 255) {
        drawCheckerboard(painter, rect());
    }
    if (color_) {
        painter.fillPath(path, *color_);
    }
    painter.setClipping(false);
    painter.setPen(QPen(QColor(128, 128, 128, 120), 1.0));
    painter.drawPath(path);
}

ClearColorButton::ClearColorButton(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Clear"));
}

void ClearColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedSample(rect());
    painter.fillPath(path, Qt::white);
    painter.setClipPath(path);
    painter.setPen(QPen(QColor(230, 40, 40), 2.5));
    painter.drawLine(QPointF(width() - 2, 2), QPointF(2, height() - 2));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(128, 128, 128, 120), 1.0));
    painter.drawPath(path);
}

void ClearColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace color_view
