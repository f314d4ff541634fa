// The shapes the shape tools make, drawn and compared with their references: the rectangle and the ellipse,
// polygons and stars, and flowers with five and eight points.
#include "../DocumentFixtures.hpp"
#include "support/References.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingElements.hpp>
#include <Drawing/ShapeTools.hpp>
#include <Drawing/UnitShapes.hpp>

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using namespace drawing;
using namespace drawing_test;

TEST(ShapeRaster, EachToolsShapeMatchesItsReference)
{
    platform::geometry::Path rectangle;
    rectangle.addRect(QRectF(0, 0, 1, 1));
    platform::geometry::Path ellipse;
    ellipse.addEllipse(QRectF(0, 0, 1, 1));
    struct Case {
        const char* name;
        platform::geometry::Path unitShape;
        DrawingTransformProvider transform;
        QPointF from;
        QPointF to;
    };
    const Case cases[] = {
        { "rectangle", rectangle, cornerToCornerTransform, { 20, 40 }, { 140, 120 } },
        { "ellipse", ellipse, cornerToCornerTransform, { 20, 40 }, { 140, 120 } },
        { "polygon-5", makePolygonUnitPath(5, 1.0), centerToVertexTransform, { 80, 85 }, { 80, 15 } },
        { "polygon-8-star", makePolygonUnitPath(8, 0.6), centerToVertexTransform, { 80, 80 }, { 110, 15 } },
        { "flower-5", makeFlowerUnitPath(5, 0.4, 0.5, 0.5), centerToVertexTransform, { 80, 85 }, { 80, 15 } },
        { "flower-8", makeFlowerUnitPath(8, 0.5, 0.3, 0.8), centerToVertexTransform, { 80, 80 }, { 110, 15 } },
    };
    for (const Case& c : cases) {
        auto document = documentWith({});
        document.fillColor = model::Color::solid(QColor(30, 120, 220));
        ShapeToolCreateScratchState state(c.unitShape, c.transform, c.from, false, document);
        state.viewPoint = c.to;
        const auto finished = state.finishing(QTransform());
        ASSERT_EQ(elementsOf(drawingAt(finished.document)).size(), 1u) << c.name;
        QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawDrawingElements(painter, QTransform(), drawingElements(drawingAt(finished.document)));
        painter.end();
        EXPECT_TRUE(matchesReference(image, QStringLiteral("drawing-shape-%1").arg(c.name))) << c.name;
    }
}

} // namespace
