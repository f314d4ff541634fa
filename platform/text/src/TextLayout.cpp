#include "platform/text/TextLayout.hpp"

#include "LayoutDevice.hpp"
#include "platform/text/Fonts.hpp"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace platform::text {

Qt::Alignment qtAlignment(ParagraphAlignment alignment)
{
    switch (alignment) {
    case ParagraphAlignment::left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case ParagraphAlignment::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case ParagraphAlignment::center:
        return Qt::AlignHCenter;
    case ParagraphAlignment::justified:
        return Qt::AlignJustify;
    case ParagraphAlignment::natural:
        return Qt::AlignLeading;
    }
    return Qt::AlignLeading;
}

const QImage& layoutDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Grayscale8);
        constexpr double dotsPerMeterAt72 = 72.0 / 0.0254;
        image.setDotsPerMeterX(static_cast<int>(dotsPerMeterAt72 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(dotsPerMeterAt72 + 0.5));
        return image;
    }();
    return device;
}

namespace {

// QTextLayout breaks lines only at the Unicode line separator.
QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

TextLine collectLine(const QTextLine& line, QPointF offset)
{
    TextLine result;
    result.origin = offset + QPointF(line.x(), line.y() + line.ascent());
    for (const QGlyphRun& run : line.glyphRuns()) {
        GlyphRun collected;
        collected.font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        collected.glyphs.reserve(static_cast<std::size_t>(indexes.size()));
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const auto glyph = static_cast<std::uint16_t>(indexes[i]);
            const QPointF position = offset + positions[i];
            collected.glyphs.push_back(
                { glyph, position, glyphInkBounds(collected.font, glyph).translated(position) });
        }
        result.runs.push_back(std::move(collected));
    }
    return result;
}

// Breaks the text into lines of the width, stacked from y = 0 while they end no lower than maximumHeight; one
// line breaking for drawing and for measuring.
std::vector<QTextLine> breakLines(QTextLayout& textLayout, ParagraphAlignment alignment, bool wraps, double width,
    double maximumHeight)
{
    QTextOption option(qtAlignment(alignment));
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    textLayout.setTextOption(option);
    textLayout.setCacheEnabled(true);

    std::vector<QTextLine> placed;
    textLayout.beginLayout();
    double y = 0;
    for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        if (y + line.height() > maximumHeight) {
            break;
        }
        y += line.height();
        placed.push_back(line);
    }
    textLayout.endLayout();
    return placed;
}

std::vector<TextLine> layout(const QString& text, const QFont& font, ParagraphAlignment alignment,
    const QRectF* rect)
{
    std::vector<TextLine> lines;
    if (text.isEmpty()) {
        return lines;
    }
    QTextLayout textLayout(withLineSeparators(text), font, const_cast<QImage*>(&layoutDevice()));
    const std::vector<QTextLine> placed = breakLines(textLayout, alignment, rect != nullptr,
        rect != nullptr ? rect->width() : unboundedLineWidth,
        rect != nullptr ? rect->height() : std::numeric_limits<double>::infinity());

    const QPointF offset = rect != nullptr ? rect->topLeft() : QPointF();
    lines.reserve(placed.size());
    for (const QTextLine& line : placed) {
        lines.push_back(collectLine(line, offset));
    }
    return lines;
}

} // namespace

std::vector<TextLine> layoutText(const QString& text, const QFont& font, ParagraphAlignment alignment,
    const QRectF& rect)
{
    return layout(text, font, alignment, &rect);
}

QSizeF fittingSize(const QString& text, const QFont& font, double maximumWidth)
{
    if (text.isEmpty()) {
        return {};
    }
    QTextLayout textLayout(withLineSeparators(text), font, const_cast<QImage*>(&layoutDevice()));
    const std::vector<QTextLine> lines = breakLines(textLayout, ParagraphAlignment::natural, true,
        std::min(maximumWidth, unboundedLineWidth), std::numeric_limits<double>::max());
    double width = 0;
    for (const QTextLine& line : lines) {
        width = std::max(width, line.naturalTextWidth());
    }
    return lines.empty() ? QSizeF() : QSizeF(width, lines.back().y() + lines.back().height());
}

std::vector<TextLine> layoutTextUnbounded(const QString& text, const QFont& font)
{
    return layout(text, font, ParagraphAlignment::natural, nullptr);
}

} // namespace platform::text
