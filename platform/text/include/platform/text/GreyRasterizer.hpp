#pragma once

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <cstdint>
#include <span>
#include <vector>

namespace platform::text {

// A square 8-bit grey bitmap into which outlines are filled white on black, without antialiasing and with the
// non-zero winding rule. Row 0 is the top row. Throws TextException(bitmapUnavailable) when the bitmap cannot be
// allocated, so a failed allocation never passes for a drawing.
class GreyRasterizer {
public:
    GreyRasterizer(int width, int height);

    // Every byte to 0 (black).
    void clear();
    // Fills the outline mapped by the transform with 255 (white).
    void fill(const QPainterPath& outline, const QTransform& transform);
    // Sets 255 (white) where the image, its top-left corner placed at the point, is at least half covered.
    void fill(const QImage& image, QPointF topLeft);

    [[nodiscard]] int width() const { return image_.width(); }
    [[nodiscard]] int height() const { return image_.height(); }
    // The bytes row after row, `width()` bytes per row with no padding.
    [[nodiscard]] std::span<const std::uint8_t> bytes() const;

private:
    std::vector<std::uint8_t> pixels_;
    // Draws straight into pixels_.
    QImage image_;
};

} // namespace platform::text
