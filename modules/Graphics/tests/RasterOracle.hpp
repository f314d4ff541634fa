#pragma once

#include <Graphics/PathOperations.hpp>
#include <Graphics/Segment.hpp>
#include <Model/Path.hpp>
#include <Model/Shape.hpp>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <vector>

// An independent answer for the region operations: the shapes rasterised by Qt's own path filler (non-zero
// winding, as shapes are filled), combined pixel by pixel.
namespace graphics::testing::raster {

// Shapes live in 0...100; two pixels a unit.
inline constexpr int pixelsPerUnit = 2;
inline constexpr int imageSize = 100 * pixelsPerUnit;

inline QPainterPath painterPath(const std::vector<model::Path>& paths)
{
    QPainterPath painterPath;
    painterPath.setFillRule(Qt::WindingFill);
    for (const auto& path : paths) {
        const SegmentList segs = segments(path);
        if (segs.empty()) {
            continue;
        }
        painterPath.moveTo(segs.front()->p0().toQPointF());
        for (const auto& segment : segs) {
            painterPath.cubicTo(segment->p1().toQPointF(), segment->p2().toQPointF(), segment->p3().toQPointF());
        }
        painterPath.closeSubpath();
    }
    return painterPath;
}

// White where the paths fill, black elsewhere; no antialiasing, so every pixel is decided by its centre.
inline QImage filled(const std::vector<model::Path>& paths)
{
    QImage image(imageSize, imageSize, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    painter.fillPath(painterPath(paths), Qt::white);
    return image;
}

// Pieces are filled one by one: their union, whatever their directions.
inline QImage filled(const std::vector<model::Shape>& shapes)
{
    QImage image(imageSize, imageSize, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    for (const auto& shape : shapes) {
        painter.fillPath(painterPath(shape.paths), Qt::white);
    }
    return image;
}

inline bool isSet(const QImage& image, int x, int y)
{
    return image.constScanLine(y)[x] != 0;
}

// `a` where `b` is set (keepInsideB) or where it is not.
inline QImage masked(const QImage& a, const QImage& b, bool keepInsideB)
{
    QImage result(a.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            result.scanLine(y)[x] = isSet(a, x, y) && isSet(b, x, y) == keepInsideB ? 255 : 0;
        }
    }
    return result;
}

// The 4-connected part of the image's set pixels that holds the pixel; empty when it is not set.
inline QImage component(const QImage& image, int seedX, int seedY)
{
    QImage result(image.size(), QImage::Format_Grayscale8);
    result.fill(0);
    if (seedX < 0 || seedY < 0 || seedX >= image.width() || seedY >= image.height() || !isSet(image, seedX, seedY)) {
        return result;
    }
    std::vector<QPoint> stack { { seedX, seedY } };
    result.scanLine(seedY)[seedX] = 255;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint q = p + step;
            if (q.x() >= 0 && q.y() >= 0 && q.x() < image.width() && q.y() < image.height()
                && isSet(image, q.x(), q.y()) && !isSet(result, q.x(), q.y())) {
                result.scanLine(q.y())[q.x()] = 255;
                stack.push_back(q);
            }
        }
    }
    return result;
}

// The pixels whose whole neighbourhood within `radius` pixels is set.
inline QImage eroded(const QImage& image, int radius)
{
    QImage result(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            bool inside = true;
            for (int dy = -radius; dy <= radius && inside; ++dy) {
                for (int dx = -radius; dx <= radius && inside; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    inside = nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && isSet(image, nx, ny);
                }
            }
            result.scanLine(y)[x] = inside ? 255 : 0;
        }
    }
    return result;
}

// Set pixels of `part` that `whole` does not have.
inline int pixelsOutside(const QImage& part, const QImage& whole)
{
    int count = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            count += isSet(part, x, y) && !isSet(whole, x, y) ? 1 : 0;
        }
    }
    return count;
}

// Pixels that differ where the expected image is uniform within `tolerance` pixels: disagreements that are not
// a matter of where exactly an edge falls.
inline int mismatchesAwayFromEdges(const QImage& expected, const QImage& actual, int tolerance)
{
    int count = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (isSet(expected, x, y) == isSet(actual, x, y)) {
                continue;
            }
            bool uniform = true;
            for (int dy = -tolerance; dy <= tolerance && uniform; ++dy) {
                for (int dx = -tolerance; dx <= tolerance && uniform; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < expected.width() && ny < expected.height()) {
                        uniform = isSet(expected, nx, ny) == isSet(expected, x, y);
                    }
                }
            }
            count += uniform ? 1 : 0;
        }
    }
    return count;
}

} // namespace graphics::testing::raster
