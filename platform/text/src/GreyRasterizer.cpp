#include "platform/text/GreyRasterizer.hpp"

#include "platform/text/TextError.hpp"

#include <QPainter>

#include <algorithm>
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

std::span<const std::uint8_t> GreyRasterizer::bytes() const
{
    return pixels_;
}

} // namespace platform::text
