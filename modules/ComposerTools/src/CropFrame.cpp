#include <ComposerTools/CropFrame.hpp>

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace composer_tools {

QRect cropFrameRect(const std::optional<CropInsets>& insets, const QTransform& viewToUntransformedImage)
{
    const CropInsets crop = insets.value_or(fullCrop);
    const QRectF inImage(crop.left, crop.top, crop.right - crop.left, crop.bottom - crop.top);
    const QRectF inView = viewToUntransformedImage.inverted().mapRect(inImage);
    const auto whole = [](double value) { return static_cast<int>(std::round(value)); };
    const int x1 = whole(inView.left());
    const int y1 = whole(inView.top());
    return QRect(x1, y1, whole(inView.right()) - x1, whole(inView.bottom()) - y1);
}

void drawCropFrame(QPainter& painter, const QSizeF& viewSize, const QRect& frame)
{
    const double x1 = frame.left();
    const double y1 = frame.top();
    const double x2 = frame.left() + frame.width();
    const double y2 = frame.top() + frame.height();
    const double w = viewSize.width();
    const double h = viewSize.height();
    painter.save();
    const QColor shade(0, 0, 0, 128);
    painter.fillRect(QRectF(0, 0, w, y1), shade);
    painter.fillRect(QRectF(0, y1, x1, y2 - y1), shade);
    painter.fillRect(QRectF(x2, y1, w - x2, y2 - y1), shade);
    painter.fillRect(QRectF(0, y2, w, h - y2), shade);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
    painter.setPen(QPen(QColor(255, 255, 0), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPolygonF marks[] = {
        QPolygonF({ QPointF(x1 - 2, y1 + 5), QPointF(x1 - 2, y1 - 3), QPointF(x1 + 6, y1 - 3) }),
        QPolygonF({ QPointF(x2 - 5, y1 - 3), QPointF(x2 + 3, y1 - 3), QPointF(x2 + 3, y1 + 5) }),
        QPolygonF({ QPointF(x2 + 3, y2 - 6), QPointF(x2 + 3, y2 + 2), QPointF(x2 - 5, y2 + 2) }),
        QPolygonF({ QPointF(x1 + 6, y2 + 2), QPointF(x1 - 2, y2 + 2), QPointF(x1 - 2, y2 - 6) }),
    };
    for (const QPolygonF& mark : marks) {
        painter.drawPolyline(mark);
    }
    painter.restore();
}

} // namespace composer_tools
