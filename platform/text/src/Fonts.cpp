#include "platform/text/Fonts.hpp"

#include "LayoutDevice.hpp"

#include <QFontInfo>
#include <QTextLayout>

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

QRectF glyphInkBounds(const QRawFont& font, std::uint16_t glyph)
{
    const QPainterPath outline = font.pathForGlyph(glyph);
    return outline.isEmpty() ? QRectF() : outline.boundingRect();
}

QPainterPath glyphOutline(const QRawFont& font, std::uint16_t glyph)
{
    return font.pathForGlyph(glyph);
}

} // namespace platform::text
