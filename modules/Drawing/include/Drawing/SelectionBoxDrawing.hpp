#pragma once

#include "Drawing/HandleGeometry.hpp"

#include <Model/Shape.hpp>

#include <platform/ui/NamedColorCache.hpp>

#include <QColor>
#include <QPainter>

#include <optional>
#include <vector>

// The selection box with its handles, as the shape tools and the transform tool draw it over the canvas, in view
// coordinates: a halo pass in the separator colour under a thinner pass in the box colour.
namespace drawing {

// Diameter of a corner handle and long side of an edge handle; short side of an edge handle.
inline constexpr double handleSize = 16.0;
inline constexpr double edgeHandleThickness = 10.0;

// The named colour of the drawing tools in the current appearance; grey when the colour is missing.
[[nodiscard]] QColor toolColor(const char* name);

// A tool's named colours, looked up again only when the appearance changes: a lookup reads the asset folders,
// which takes longer than drawing a large selection's box.
class ToolColors {
public:
    // As toolColor.
    [[nodiscard]] QColor operator()(const char* name) const;

private:
    mutable platform::ui::NamedColorCache colors_;
};

// The outlines of the shapes mapped through the transform, in "drawingShapeOutline" at width 2.
void drawShapeOutlines(QPainter& painter, const std::vector<model::Shape>& shapes, const QTransform& canvasToView);
void drawShapeOutlines(QPainter& painter, const std::vector<model::Shape>& shapes, const QTransform& canvasToView,
    const ToolColors& colors);

// The outline through the corners, the edge handles turned by `rotation` about the edge middles, the corner
// circles and, when given, a cross at the centre turned by `rotation` as well.
void drawSelectionBox(QPainter& painter, const ToolColors& colors, const Quad& corners, const Quad& edgeMiddles,
    double rotation, const std::optional<QPointF>& crossCenter);

} // namespace drawing
