// The merged triangles of a drawing as the GPU draws them (the drawing renderer of the element workers) against
// the painter's even-odd fill of the same paths: holes, a gradient, overlaps.
#include "DrawingFixtures.hpp"
#include "InteriorPixels.hpp"

#include <Drawing/DrawingElements.hpp>
#include <Drawing/RenderingData.hpp>

#include <Worker/DrawingRenderingBuffers.hpp>

#include <MetalGlobals/OffscreenRenderer.hpp>

#include <Graphics/PathOperations.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

constexpr int width = 120;
constexpr int height = 96;

// Canvas units are pixels, y down.
QTransform canvasToClip()
{
    return QTransform(2.0 / width, 0, 0, -2.0 / height, -1, 1);
}

QImage painterReference(const std::vector<model::Shape>& shapes)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& shape : shapes) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& outline : shape.paths) {
            path.addPath(graphics::cgPath(outline).toPainterPath());
        }
        if (const auto gradient = shape.color.gradientColor()) {
            painter.fillPath(path, *gradient->cgGradient());
        } else if (const auto colour = shape.color.solidColor()) {
            painter.fillPath(path, *colour);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(DrawingTrianglesPixelTest, MergedTrianglesFillLikeTheEvenOddRule)
{
    // Two nested outlines turning the same way (a hole only by the even-odd rule), a hole inside the hole, a
    // gradient lying wholly between its end points (so that it is linear over every triangle), and shapes
    // overlapping them, one half transparent.
    model::Shape nested = square(8, 8, 60, QColor(30, 110, 220));
    nested.paths.push_back(graphics::testing::rectangle(20, 20, 36, 36));
    nested.paths.push_back(graphics::testing::rectangle(30, 30, 16, 16));
    model::Shape shaded = rect(74, 10, 40, 70);
    shaded.color = model::Color::gradient(model::GradientColor {
        { { QColor(255, 0, 0), 0 }, { QColor(0, 0, 255), 1 } }, QPointF(70, 0), QPointF(118, 0) });
    model::Shape veil = rect(40, 40, 60, 40, QColor::fromRgbF(0, 0.8F, 0.2F, 0.5F));
    model::Shape circle = square(0, 0, 1, QColor(250, 200, 0));
    circle.paths = { graphics::testing::circle(20, 80, 12) };
    const std::vector<model::Shape> shapes { nested, shaded, veil, circle };

    std::vector<core_data_model::DrawingRenderingData> parts;
    for (const auto& shape : shapes) {
        parts.push_back(*renderingData(shape));
    }
    const auto provider = std::make_shared<worker::DrawingRenderingBuffers>(merging(parts));
    const QImage gpu = metal_globals::OffscreenRenderer::renderImage(
        width, height, worker::makeDrawingRenderer(provider, canvasToClip(), 1))
                           .convertToFormat(QImage::Format_ARGB32);
    const QImage expected = painterReference(shapes);
    gpu.save(platform::testing::artifactPath("drawing-triangles-gpu.png"));
    expected.save(platform::testing::artifactPath("drawing-triangles-painter.png"));
    EXPECT_TRUE(interiorPixelsMatch(gpu, expected, 4));
    // The hole and the hole in the hole.
    EXPECT_EQ(qAlpha(gpu.pixel(24, 24)), 0);
    EXPECT_TRUE(platform::testing::pixelMatches(gpu, 38, 34, QColor(30, 110, 220), 2));
}

} // namespace
