#include "platform/text/TextLayout.hpp"

#include "LayoutDevice.hpp"
#include "platform/text/Fonts.hpp"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>
#include <memory>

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

// A paragraph ends at a line break or the paragraph separator; the line separator breaks a line within it.
QStringList paragraphsOf(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    unified.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    unified.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    return unified.split(QChar::ParagraphSeparator);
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

// QTextLayout takes the leading edge as the left one whatever the direction, so natural alignment is resolved here.
QTextOption paragraphOption(const QString& paragraph, ParagraphAlignment alignment, bool wraps)
{
    const bool rightToLeft = paragraph.isRightToLeft();
    if (alignment == ParagraphAlignment::natural) {
        alignment = rightToLeft ? ParagraphAlignment::right : ParagraphAlignment::left;
    }
    QTextOption option(qtAlignment(alignment));
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return option;
}

// The text broken into lines of the width, stacked from y = 0 while they end no lower than maximumHeight; one
// line breaking for drawing and for measuring. Each paragraph is a layout of its own, so that it takes its own
// direction from its first strong character: a right-to-left paragraph reads from the right, and its natural
// alignment is the right edge.
class BrokenLines {
public:
    BrokenLines(const QString& text, const QFont& font, ParagraphAlignment alignment, bool wraps, double width,
        double maximumHeight)
    {
        double y = 0;
        for (const QString& paragraph : paragraphsOf(text)) {
            auto& textLayout = *layouts_.emplace_back(
                std::make_unique<QTextLayout>(paragraph, font, const_cast<QImage*>(&layoutDevice())));
            textLayout.setTextOption(paragraphOption(paragraph, alignment, wraps));
            textLayout.setCacheEnabled(true);
            textLayout.beginLayout();
            bool full = false;
            for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
                line.setLineWidth(width);
                line.setPosition(QPointF(0, y));
                if (y + line.height() > maximumHeight) {
                    full = true;
                    break;
                }
                y += line.height();
                lines_.push_back(line);
            }
            textLayout.endLayout();
            if (full) {
                break;
            }
        }
    }

    // Valid while this object lives: each line belongs to one of its layouts.
    [[nodiscard]] const std::vector<QTextLine>& lines() const { return lines_; }

private:
    std::vector<std::unique_ptr<QTextLayout>> layouts_;
    std::vector<QTextLine> lines_;
};

std::vector<TextLine> layout(const QString& text, const QFont& font, ParagraphAlignment alignment,
    const QRectF* rect)
{
    std::vector<TextLine> lines;
    if (text.isEmpty()) {
        return lines;
    }
    const BrokenLines broken(text, font, alignment, rect != nullptr,
        rect != nullptr ? rect->width() : unboundedLineWidth,
        rect != nullptr ? rect->height() : std::numeric_limits<double>::infinity());

    const QPointF offset = rect != nullptr ? rect->topLeft() : QPointF();
    lines.reserve(broken.lines().size());
    for (const QTextLine& line : broken.lines()) {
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
    const BrokenLines broken(text, font, ParagraphAlignment::natural, true, std::min(maximumWidth, unboundedLineWidth),
        std::numeric_limits<double>::max());
    const std::vector<QTextLine>& lines = broken.lines();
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
