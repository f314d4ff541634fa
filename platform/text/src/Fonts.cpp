#include "platform/text/Fonts.hpp"

#include "LayoutDevice.hpp"

#include <QFontInfo>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::text {

double descriptorSize(const QFont& descriptor)
{
    if (descriptor.pointSizeF() > 0) {
        return descriptor.pointSizeF();
    }
    return descriptor.pixelSize() > 0 ? descriptor.pixelSize() : 0.0;
}

QFont fontAtSize(const QFont& descriptor, double size)
{
    QFont font(descriptor);
    const double chosen = size > 0 ? size : descriptorSize(descriptor);
    if (chosen > 0) {
        font.setPointSizeF(chosen);
    }
    // Glyph shapes must match the atlas exactly: no hinting that depends on the size or the screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QRawFont rawFont(const QFont& font)
{
    QRawFont raw = QRawFont::fromFont(QFont(font, &layoutDevice()));
    const double size = descriptorSize(font);
    if (raw.isValid() && size > 0) {
        raw.setPixelSize(size);
    }
    return raw;
}

bool hasExactFamily(const QFont& descriptor)
{
    return QFontInfo(descriptor).family().compare(descriptor.family(), Qt::CaseInsensitive) == 0;
}

double advanceWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font, &layoutDevice());
    layout.beginLayout();
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(unboundedLineWidth);
        width = std::max(width, line.horizontalAdvance());
    }
    layout.endLayout();
    return width;
}

namespace {

// Beyond this a glyph image would take more memory than any text layer needs.
constexpr int largestGlyphImageSide = 8192;

// The box of the pixels an image covers, in its own pixels; empty when it covers none.
QRect coveredPixels(const QImage& image)
{
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Fonts of bitmap glyphs (colour emoji) have no outlines, and asking for one spoils the font engine's cached
// metrics and image of that glyph at that size: their glyphs are only ever taken as images.
bool drawsGlyphsAsImages(const QRawFont& font)
{
    return !font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty();
}

} // namespace

QRectF glyphInkBounds(const QRawFont& font, std::uint16_t glyph)
{
    if (!drawsGlyphsAsImages(font)) {
        const QPainterPath outline = font.pathForGlyph(glyph);
        return outline.isEmpty() ? QRectF() : outline.boundingRect();
    }
    const GlyphImage drawn = glyphImage(font, glyph);
    const QRect covered = coveredPixels(drawn.image);
    return covered.isEmpty() ? QRectF() : QRectF(covered).translated(drawn.topLeft);
}

GlyphImage glyphImage(const QRawFont& font, std::uint16_t glyph)
{
    const QRectF box = font.boundingRect(glyph);
    if (box.isEmpty() || !std::isfinite(box.width()) || !std::isfinite(box.height())
        || box.width() > largestGlyphImageSide || box.height() > largestGlyphImageSide
        || std::abs(box.left()) > largestGlyphImageSide || std::abs(box.top()) > largestGlyphImageSide) {
        return {};
    }
    // The font's own rendering of the glyph, laid over its box.
    QImage map = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
    if (map.isNull()) {
        return {};
    }
    if (map.format() == QImage::Format_Indexed8 || map.format() == QImage::Format_Grayscale8) {
        // Coverage without colour: each byte is the alpha.
        QImage alpha(map.size(), QImage::Format_Alpha8);
        for (int y = 0; y < map.height(); ++y) {
            std::memcpy(alpha.scanLine(y), map.constScanLine(y), static_cast<std::size_t>(map.width()));
        }
        map = alpha;
    }
    return { map.convertToFormat(QImage::Format_ARGB32_Premultiplied), box.topLeft() };
}

QPainterPath glyphOutline(const QRawFont& font, std::uint16_t glyph)
{
    return drawsGlyphsAsImages(font) ? QPainterPath() : font.pathForGlyph(glyph);
}

} // namespace platform::text
