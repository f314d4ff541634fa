#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRect>

#include <span>

// Thin anti-aliased line segments of one colour and width, rasterised here rather than by the raster engine: it
// blends every pixel of a thin stroke as a span of its own, which makes the thousands of short segments of a large
// selection's outlines several times slower to stroke than the filled shapes are to draw. The segments look as
// QPainter::drawLines draws them with a square-capped pen: each a rectangle reaching half the width past its ends,
// blended over the ones before, its edges covering pixels by area.
namespace drawing {

// Blends the segments, in the image's pixels, onto the pixels of a premultiplied ARGB or an opaque RGB image
// inside `clip`; other formats are left alone. Segments of no length draw nothing.
void strokeSegments(
    QImage& image, std::span<const QLineF> segments, const QColor& color, double width, const QRect& clip);

// The same in the painter's coordinates, with `width` scaled by the painter's transform as a pen's is: straight
// onto the image a raster painter paints on, else through a layer just large enough for them.
void drawSegments(QPainter& painter, std::span<const QLineF> segments, const QColor& color, double width);

} // namespace drawing
