#include "Drawing/ColorPicker.hpp"
#include "Drawing/DrawingElements.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"
#include "Drawing/ShapeModifyTool.hpp"
#include "Drawing/TransformTool.hpp"

#include <Graphics/ShapeOperations.hpp>

namespace drawing {

namespace {

// View points.
constexpr double nodeDiameter = 9;
constexpr double selectedNodeDiscDiameter = 16;
constexpr double selectedNodeDiameter = 12;
constexpr double handleDiscDiameter = 12;
constexpr double handleDiameter = 8;
constexpr double underStrokeWidth = 4;
constexpr double lineWidth = 2;
constexpr double nodeBoxAlpha = 0.15;

QRectF circle(const QPointF& centre, double diameter)
{
    return { centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter };
}

QPointF viewPoint(const model::FloatPoint& point, const QTransform& canvasToView)
{
    return canvasToView.map(QPointF(point.x, point.y));
}

void drawSelectedNode(QPainter& painter, const model::Node& node, const QTransform& canvasToView)
{
    const QColor separator = toolColor("opaqueSeparatorColor");
    const QColor selected = toolColor("drawingNodeStrokeSelected");
    const QPointF u = viewPoint(node.point, canvasToView);
    std::vector<QPointF> handles;
    for (const auto& handle : { node.inHandle, node.outHandle }) {
        if (handle) {
            handles.push_back(viewPoint(*handle, canvasToView));
        }
    }
    // A rim first: wide lines and larger discs under the marks drawn over them.
    for (const QPointF& v : handles) {
        painter.setPen(QPen(separator, underStrokeWidth));
        painter.drawLine(v, u);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle(v, handleDiscDiameter));
    }
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(circle(u, selectedNodeDiscDiameter));
    painter.setPen(QPen(selected, lineWidth));
    for (const QPointF& v : handles) {
        painter.drawLine(v, u);
        painter.drawEllipse(circle(v, handleDiameter));
    }
    painter.drawEllipse(circle(u, selectedNodeDiameter));
}

void drawNodeBox(QPainter& painter, const NodeSelectionBoxToolState& state)
{
    QColor box = toolColor("drawingTransformBox");
    painter.setPen(QPen(box, 1));
    box.setAlphaF(nodeBoxAlpha);
    painter.setBrush(box);
    painter.drawRect(QRectF(state.startViewPoint, state.currentViewPoint).normalized());
}

} // namespace

void ShapeModifyTool::draw(
    QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const
{
    const auto& document = model.document;
    const auto* drawing = selectedDrawing(document);
    if (!drawing || !document.selectedElementIndexSet || document.selectedElementIndexSet->empty()) {
        return;
    }
    const auto all = drawingElements(*drawing);
    std::vector<model::Shape> shapes;
    for (const auto& element : elements(all, *document.selectedElementIndexSet)) {
        const auto elementShapes = element->shapes();
        shapes.insert(shapes.end(), elementShapes.begin(), elementShapes.end());
    }
    const QTransform canvasToView = provider.canvasToViewTransform();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shape by shape, its outline then its nodes: a later shape covers an earlier one's nodes as it covers the
    // shape itself.
    const ToolColors colors;
    const QColor nodeFill = colors("opaqueSeparatorColor");
    const QColor nodeStroke = colors("drawingNodeStroke");
    for (const auto& shape : shapes) {
        drawShapeOutlines(painter, { shape }, canvasToView, colors);
        painter.setBrush(nodeFill);
        painter.setPen(QPen(nodeStroke, lineWidth));
        for (const auto& node : graphics::allNodes(shape)) {
            painter.drawEllipse(circle(viewPoint(node.point, canvasToView), nodeDiameter));
        }
    }
    for (const auto& address : document.selectedNodeAddresses.value_or(std::vector<NodeAddress> {})) {
        if (address.empty() || address.front() < 0 || address.front() >= static_cast<std::int64_t>(all.size())) {
            continue;
        }
        const auto node = all[static_cast<std::size_t>(address.front())]->node(
            graphics::Address(address.begin() + 1, address.end()));
        if (node) {
            drawSelectedNode(painter, *node, canvasToView);
        }
    }
    if (const auto* box = scratchAs<NodeSelectionBoxToolState>(model)) {
        drawNodeBox(painter, *box);
    }
    painter.restore();
    if (const auto* box = scratchAs<ShapeSelectionBoxToolState>(model)) {
        box->draw(painter);
    }
}

} // namespace drawing
