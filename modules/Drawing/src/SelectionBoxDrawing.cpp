#include "Drawing/SelectionBoxDrawing.hpp"

#include <Graphics/ShapeOperations.hpp>

#include <platform/ui/Appearance.hpp>

#include <QPainterPath>

#include <cmath>

namespace drawing {

namespace {

constexpr double haloWidth = 4;
constexpr double boxWidth = 2;
// The box pass draws each handle this much smaller on every side than the halo under it.
constexpr double handleInset = 2;
constexpr double crossHalfLength = 7;

QPainterPath outline(const Quad& corners)
{
    QPainterPath path(corners[3]);
    for (const QPointF& corner : corners) {
        path.lineTo(corner);
    }
    return path;
}

QRectF centredRect(const QPointF& centre, double width, double height)
{
    return { centre.x() - width / 2, centre.y() - height / 2, width, height };
}

// The edge handles of the top and bottom edges lie along x, those of the sides along y, before the turn.
void drawEdgeHandles(QPainter& painter, const Quad& edgeMiddles, double rotation, double inset)
{
    for (std::size_t k = 0; k < 4; ++k) {
        const bool alongX = k % 2 == 0;
        const double width = (alongX ? handleSize : edgeHandleThickness) - 2 * inset;
        const double height = (alongX ? edgeHandleThickness : handleSize) - 2 * inset;
        painter.save();
        painter.translate(edgeMiddles[k]);
        painter.rotate(rotation * 180 / M_PI);
        painter.drawRect(centredRect(QPointF(), width, height));
        painter.restore();
    }
}

void drawCornerHandles(QPainter& painter, const Quad& corners, double inset)
{
    const double diameter = handleSize - 2 * inset;
    for (const QPointF& corner : corners) {
        painter.drawEllipse(centredRect(corner, diameter, diameter));
    }
}

void drawCross(QPainter& painter, const QPointF& centre, double rotation)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(rotation * 180 / M_PI);
    painter.drawLine(QPointF(0, -crossHalfLength), QPointF(0, crossHalfLength));
    painter.drawLine(QPointF(-crossHalfLength, 0), QPointF(crossHalfLength, 0));
    painter.restore();
}

} // namespace

QColor toolColor(const char* name)
{
    return platform::ui::namedColor(QString::fromLatin1(name), platform::ui::currentAppearance())
        .value_or(QColor(Qt::gray));
}

void drawShapeOutlines(QPainter& painter, const std::vector<model::Shape>& shapes, const QTransform& canvasToView)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flattened outlines drawn as square-capped line segments: the raster engine fills each segment directly,
    // several times faster than stroking the curves, and the caps cover the joins at this width.
    painter.setPen(QPen(toolColor("drawingShapeOutline"), boxWidth, Qt::SolidLine, Qt::SquareCap));
    painter.setBrush(Qt::NoBrush);
    std::vector<QLineF> segments;
    for (const auto& shape : shapes) {
        for (const QPolygonF& polygon : graphics::cgPath(shape, canvasToView).toPainterPath().toSubpathPolygons()) {
            for (qsizetype index = 1; index < polygon.size(); ++index) {
                segments.emplace_back(polygon[index - 1], polygon[index]);
            }
        }
    }
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    painter.restore();
}

void drawSelectionBox(QPainter& painter, const Quad& corners, const Quad& edgeMiddles, double rotation,
    const std::optional<QPointF>& crossCenter)
{
    const QColor separator = toolColor("opaqueSeparatorColor");
    const QColor box = toolColor("drawingTransformBox");
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QPen halo(separator, haloWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(halo);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(corners));
    painter.setPen(Qt::NoPen);
    painter.setBrush(separator);
    drawEdgeHandles(painter, edgeMiddles, rotation, 0);
    drawCornerHandles(painter, corners, 0);
    if (crossCenter) {
        painter.setPen(halo);
        drawCross(painter, *crossCenter, rotation);
    }

    painter.setPen(QPen(box, boxWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(corners));
    painter.setBrush(separator);
    drawEdgeHandles(painter, edgeMiddles, rotation, handleInset);
    drawCornerHandles(painter, corners, handleInset);
    if (crossCenter) {
        drawCross(painter, *crossCenter, rotation);
    }
    painter.restore();
}

} // namespace drawing
