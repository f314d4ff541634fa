#include "Drawing/SelectionBoxDrawing.hpp"

#include "Drawing/AntialiasedSegments.hpp"

#include <Graphics/ShapeOperations.hpp>

#include <platform/ui/Appearance.hpp>

#include <QPainterPath>

#include <algorithm>
#include <array>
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

// Whether the corners make a rectangle with sides of some length.
bool isRectangle(const Quad& corners)
{
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF side = corners[(k + 1) % 4] - corners[k];
        const QPointF next = corners[(k + 2) % 4] - corners[(k + 1) % 4];
        const double lengths = std::hypot(side.x(), side.y()) * std::hypot(next.x(), next.y());
        if (!(lengths > 0) || std::abs(QPointF::dotProduct(side, next)) > 1e-9 * lengths) {
            return false;
        }
    }
    return true;
}

// The outline through the corners with mitred corners. A rectangle's sides go through the segment rasteriser:
// their square caps fill its corners exactly as mitres do.
void drawOutline(QPainter& painter, const Quad& corners, const QColor& color, double width)
{
    if (isRectangle(corners)) {
        const std::array<QLineF, 4> sides { QLineF(corners[0], corners[1]), QLineF(corners[1], corners[2]),
            QLineF(corners[2], corners[3]), QLineF(corners[3], corners[0]) };
        drawSegments(painter, sides, color, width);
        return;
    }
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(corners));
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

bool hasHandles(const model::Shape& shape)
{
    return std::ranges::any_of(shape.paths, [](const model::Path& path) {
        return std::ranges::any_of(path.nodes, [](const model::Node& node) { return node.inHandle || node.outHandle; });
    });
}

// A shape of straight segments needs no flattening: every path runs from node to node and back to its first.
void addStraightOutline(std::vector<QLineF>& segments, const model::Shape& shape, const QTransform& canvasToView)
{
    for (const auto& path : shape.paths) {
        if (path.nodes.empty()) {
            continue;
        }
        const QPointF first = canvasToView.map(path.nodes.front().point.toPointF());
        QPointF previous = first;
        for (std::size_t k = 1; k < path.nodes.size(); ++k) {
            const QPointF point = canvasToView.map(path.nodes[k].point.toPointF());
            segments.emplace_back(previous, point);
            previous = point;
        }
        segments.emplace_back(previous, first);
    }
}

} // namespace

QColor toolColor(const char* name)
{
    return platform::ui::namedColor(QString::fromLatin1(name), platform::ui::currentAppearance())
        .value_or(QColor(Qt::gray));
}

QColor ToolColors::operator()(const char* name) const
{
    return colors_.color(QString::fromLatin1(name), QColor(Qt::gray));
}

void drawShapeOutlines(QPainter& painter, const std::vector<model::Shape>& shapes, const QTransform& canvasToView)
{
    drawShapeOutlines(painter, shapes, canvasToView, ToolColors());
}

void drawShapeOutlines(QPainter& painter, const std::vector<model::Shape>& shapes, const QTransform& canvasToView,
    const ToolColors& colors)
{
    // Flattened outlines drawn as square-capped segments, whose caps cover the joins at this width.
    std::vector<QLineF> segments;
    for (const auto& shape : shapes) {
        if (!hasHandles(shape)) {
            addStraightOutline(segments, shape, canvasToView);
            continue;
        }
        for (const QPolygonF& polygon : graphics::cgPath(shape, canvasToView).toPainterPath().toSubpathPolygons()) {
            for (qsizetype index = 1; index < polygon.size(); ++index) {
                segments.emplace_back(polygon[index - 1], polygon[index]);
            }
        }
    }
    drawSegments(painter, segments, colors("drawingShapeOutline"), boxWidth);
}

void drawSelectionBox(QPainter& painter, const ToolColors& colors, const Quad& corners, const Quad& edgeMiddles,
    double rotation, const std::optional<QPointF>& crossCenter)
{
    const QColor separator = colors("opaqueSeparatorColor");
    const QColor box = colors("drawingTransformBox");
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QPen halo(separator, haloWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    drawOutline(painter, corners, separator, haloWidth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(separator);
    drawEdgeHandles(painter, edgeMiddles, rotation, 0);
    drawCornerHandles(painter, corners, 0);
    if (crossCenter) {
        painter.setPen(halo);
        drawCross(painter, *crossCenter, rotation);
    }

    drawOutline(painter, corners, box, boxWidth);
    painter.setPen(QPen(box, boxWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(separator);
    drawEdgeHandles(painter, edgeMiddles, rotation, handleInset);
    drawCornerHandles(painter, corners, handleInset);
    if (crossCenter) {
        drawCross(painter, *crossCenter, rotation);
    }
    painter.restore();
}

} // namespace drawing
