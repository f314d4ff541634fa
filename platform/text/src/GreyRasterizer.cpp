#include "platform/text/GreyRasterizer.hpp"

#include "platform/text/TextError.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace platform::text {

namespace {

std::vector<std::uint8_t> allocatePixels(int width, int height)
{
    if (width <= 0 || height <= 0) {
        throw TextException(TextError::bitmapUnavailable, "empty size");
    }
    try {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        throw TextException(TextError::bitmapUnavailable);
    }
}

} // namespace

GreyRasterizer::GreyRasterizer(int width, int height)
    : pixels_(allocatePixels(width, height))
    , image_(pixels_.data(), width, height, width, QImage::Format_Grayscale8)
{
    if (image_.isNull()) {
        throw TextException(TextError::bitmapUnavailable);
    }
}

void GreyRasterizer::clear()
{
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t { 0 });
}

void GreyRasterizer::fill(const QPainterPath& outline, const QTransform& transform)
{
    if (outline.isEmpty()) {
        return;
    }
    QPainterPath mapped = transform.map(outline);
    mapped.setFillRule(Qt::WindingFill);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(mapped);
}

void GreyRasterizer::fill(const QImage& image, QPointF topLeft)
{
    if (image.isNull()) {
        return;
    }
    const QImage coverage = image.convertToFormat(QImage::Format_Alpha8);
    const int originX = static_cast<int>(std::lround(topLeft.x()));
    const int originY = static_cast<int>(std::lround(topLeft.y()));
    const int width = this->width();
    for (int y = std::max(0, -originY); y < coverage.height() && originY + y < height(); ++y) {
        const std::uint8_t* source = coverage.constScanLine(y);
        std::uint8_t* target = pixels_.data() + static_cast<std::size_t>(originY + y) * static_cast<std::size_t>(width);
        for (int x = std::max(0, -originX); x < coverage.width() && originX + x < width; ++x) {
            if (source[x] >= 128) {
                target[originX + x] = 255;
            }
        }
    }
}

std::span<const std::uint8_t> GreyRasterizer::bytes() const
{
    return pixels_;
}

} // namespace platform::text
