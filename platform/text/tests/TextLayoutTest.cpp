#include "platform/text/Fonts.hpp"
#include "platform/text/TextLayout.hpp"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace platform::text {
namespace {

QFont dejaVu(double size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

std::vector<LaidOutGlyph> allGlyphs(const std::vector<TextLine>& lines)
{
    std::vector<LaidOutGlyph> glyphs;
    for (const auto& line : lines) {
        for (const auto& run : line.runs) {
            glyphs.insert(glyphs.end(), run.glyphs.begin(), run.glyphs.end());
        }
    }
    return glyphs;
}

double leftmostX(const std::vector<LaidOutGlyph>& glyphs)
{
    return std::min_element(glyphs.begin(), glyphs.end(), [](const LaidOutGlyph& a, const LaidOutGlyph& b) {
        return a.position.x() < b.position.x();
    })->position.x();
}

// Colour emoji are images without outlines (the emoji font that bootstrap installs).
TEST(TextLayoutTest, GlyphsWithoutAnOutlineTakeTheirInkFromTheirImage)
{
    QFont emoji(QStringLiteral("Noto Color Emoji"));
    emoji.setPointSizeF(48);
    ASSERT_TRUE(hasExactFamily(emoji));
    const QRawFont raw = rawFont(emoji);
    const auto glyph = static_cast<std::uint16_t>(raw.glyphIndexesForString(QStringLiteral("\U0001F355")).value(0));
    ASSERT_NE(glyph, 0);
    EXPECT_TRUE(glyphOutline(raw, glyph).isEmpty());
    const GlyphImage drawn = glyphImage(raw, glyph);
    ASSERT_FALSE(drawn.image.isNull());
    const QRectF ink = glyphInkBounds(raw, glyph);
    EXPECT_GT(ink.width(), 30);
    EXPECT_LT(ink.width(), 80);
    EXPECT_GT(ink.height(), 30);
    EXPECT_LT(ink.bottom(), 20) << "the ink stands on the baseline";
    // The ink box holds the image's covered pixels: its centre is drawn.
    const QPointF centre = ink.center() - drawn.topLeft;
    EXPECT_GT(qAlpha(drawn.image.pixel(centre.toPoint())), 128);

    // Laid out after a letter, the emoji comes from its own font with its ink box in place.
    const auto lines = layoutText(QStringLiteral("I\U0001F355"), dejaVu(48), ParagraphAlignment::left,
        QRectF(0, 0, 400, 100));
    ASSERT_EQ(lines.size(), 1U);
    ASSERT_EQ(lines.front().runs.size(), 2U);
    const GlyphRun& emojiRun = lines.front().runs.back();
    EXPECT_EQ(emojiRun.font.familyName(), QStringLiteral("Noto Color Emoji"));
    ASSERT_EQ(emojiRun.glyphs.size(), 1U);
    EXPECT_FALSE(emojiRun.glyphs.front().imageBounds.isEmpty());
}

TEST(TextLayoutTest, TestFontIsTheRealDejaVu)
{
    EXPECT_TRUE(hasExactFamily(dejaVu(20)));
    QFont missing(QStringLiteral("No Such Family Anywhere"));
    EXPECT_FALSE(hasExactFamily(missing));
}

TEST(TextLayoutTest, AlignmentPlacesTheLineInsideTheRectangle)
{
    const QRectF rect(10, 20, 400, 100);
    struct Case {
        ParagraphAlignment alignment;
        double expectedSlack; // 0 at the left edge, 0.5 centred, 1 at the right edge
    };
    for (const Case& c : { Case { ParagraphAlignment::left, 0.0 }, Case { ParagraphAlignment::natural, 0.0 },
             Case { ParagraphAlignment::center, 0.5 }, Case { ParagraphAlignment::right, 1.0 } }) {
        const auto lines = layoutText(QStringLiteral("Hello"), dejaVu(30), c.alignment, rect);
        ASSERT_EQ(lines.size(), 1U);
        const auto glyphs = allGlyphs(lines);
        ASSERT_EQ(glyphs.size(), 5U);
        const double textWidth = advanceWidth(QStringLiteral("Hello"), dejaVu(30));
        const double expectedStart = rect.left() + c.expectedSlack * (rect.width() - textWidth);
        EXPECT_NEAR(glyphs.front().position.x(), expectedStart, 1.0) << static_cast<int>(c.alignment);
        // Baselines lie inside the rectangle, one ascent below its top.
        EXPECT_GT(glyphs.front().position.y(), rect.top());
        EXPECT_LT(glyphs.front().position.y(), rect.bottom());
    }
}

// Natural alignment is the leading edge of each paragraph's own direction: the right edge for Hebrew and Arabic.
TEST(TextLayoutTest, NaturalAlignmentFollowsEachParagraphsDirection)
{
    const QRectF rect(10, 20, 400, 300);
    const QFont font = dejaVu(30);
    const QString english = QStringLiteral("Hello");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    const QString arabic = QStringLiteral("\u0633\u0644\u0627\u0645");
    struct Case {
        const char* name;
        QString text;
        std::vector<double> slacks; // of each line: 0 at the left edge, 1 at the right edge
    };
    const Case cases[] = {
        { "English", english, { 0.0 } },
        { "Hebrew", hebrew, { 1.0 } },
        { "Arabic", arabic, { 1.0 } },
        { "Hebrew after English", english + QLatin1Char('\n') + hebrew, { 0.0, 1.0 } },
        { "English after Hebrew", hebrew + QStringLiteral("\r\n") + english, { 1.0, 0.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = layoutText(c.text, font, ParagraphAlignment::natural, rect);
        const QStringList paragraphs = c.text.split(QRegularExpression(QStringLiteral("\r?\n")));
        ASSERT_EQ(lines.size(), c.slacks.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto glyphs = allGlyphs({ lines[i] });
            ASSERT_FALSE(glyphs.empty());
            const double width = advanceWidth(paragraphs[static_cast<qsizetype>(i)], font);
            EXPECT_NEAR(leftmostX(glyphs), rect.left() + c.slacks[i] * (rect.width() - width), 1.0) << "line " << i;
        }
    }
    // Left and right stay where they are whatever the direction.
    const auto left = allGlyphs(layoutText(hebrew, font, ParagraphAlignment::left, rect));
    ASSERT_FALSE(left.empty());
    EXPECT_NEAR(leftmostX(left), rect.left(), 1.0);
}

TEST(TextLayoutTest, InkBoundsFollowTheGlyphShapeWithYDownwards)
{
    const auto glyphs
        = allGlyphs(layoutText(QStringLiteral("._"), dejaVu(40), ParagraphAlignment::left, QRectF(0, 0, 300, 100)));
    ASSERT_EQ(glyphs.size(), 2U);
    const auto& period = glyphs[0];
    // The period's ink sits on the baseline; the underscore's below it.
    EXPECT_LT(period.imageBounds.top(), period.position.y());
    EXPECT_NEAR(period.imageBounds.bottom(), period.position.y(), 1.0);
    EXPECT_GT(glyphs[1].imageBounds.top(), period.position.y());
    EXPECT_GE(period.imageBounds.left(), period.position.x());
}

TEST(TextLayoutTest, LinesWrapAndLinesBelowTheRectangleAreNotSet)
{
    const QString text = QStringLiteral("one two three four five six seven eight");
    const auto wide = layoutText(text, dejaVu(20), ParagraphAlignment::left, QRectF(0, 0, 2000, 100));
    EXPECT_EQ(wide.size(), 1U);
    const auto narrow = layoutText(text, dejaVu(20), ParagraphAlignment::left, QRectF(0, 0, 120, 1000));
    EXPECT_GT(narrow.size(), 2U);
    for (std::size_t i = 1; i < narrow.size(); ++i) {
        EXPECT_GT(narrow[i].origin.y(), narrow[i - 1].origin.y());
    }
    const auto shallow = layoutText(text, dejaVu(20), ParagraphAlignment::left, QRectF(0, 0, 120, 50));
    EXPECT_LT(shallow.size(), narrow.size());
    EXPECT_GE(shallow.size(), 1U);
    const auto none = layoutText(text, dejaVu(20), ParagraphAlignment::left, QRectF(0, 0, 120, 5));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(layoutText(QString(), dejaVu(20), ParagraphAlignment::left, QRectF(0, 0, 100, 100)).empty());
}

TEST(TextLayoutTest, LineBreaksStartNewLinesAlsoWithoutALimit)
{
    EXPECT_EQ(layoutTextUnbounded(QStringLiteral("ab\ncd\r\nef"), dejaVu(20)).size(), 3U);
    EXPECT_EQ(layoutTextUnbounded(QStringLiteral("a very long line that never wraps at all"), dejaVu(20)).size(), 1U);
}

TEST(TextLayoutTest, FontSizesAreLayoutUnits)
{
    EXPECT_DOUBLE_EQ(descriptorSize(fontAtSize(dejaVu(17), 0)), 17.0);
    EXPECT_DOUBLE_EQ(descriptorSize(fontAtSize(dejaVu(17), 64)), 64.0);
    // Twice the size, twice the advance: a point is a unit whatever the screen.
    const double small = advanceWidth(QStringLiteral("!"), fontAtSize(dejaVu(10), 50));
    const double large = advanceWidth(QStringLiteral("!"), fontAtSize(dejaVu(10), 100));
    EXPECT_GT(small, 5.0);
    EXPECT_NEAR(large, 2 * small, 0.5);
    const QRawFont raw = rawFont(fontAtSize(dejaVu(10), 100));
    ASSERT_TRUE(raw.isValid());
    EXPECT_DOUBLE_EQ(raw.pixelSize(), 100.0);
    const auto glyphs = raw.glyphIndexesForString(QStringLiteral("H"));
    ASSERT_EQ(glyphs.size(), 1);
    const QRectF ink = glyphInkBounds(raw, static_cast<std::uint16_t>(glyphs[0]));
    // DejaVu's capital height is 0.729 em.
    EXPECT_NEAR(ink.height(), 72.9, 1.0);
    EXPECT_NEAR(ink.bottom(), 0.0, 0.5);
    const auto space = raw.glyphIndexesForString(QStringLiteral(" "));
    EXPECT_TRUE(glyphInkBounds(raw, static_cast<std::uint16_t>(space[0])).isEmpty());
}

// A text set again in the size it fills keeps every line: the measured size is what the drawing uses.
TEST(TextLayoutTest, FittingSizeHoldsExactlyTheLinesMeasured)
{
    const QFont font = fontAtSize(dejaVu(10), 30);
    struct Case {
        const char* name;
        QString text;
        double maximumWidth;
        std::size_t lines;
    };
    const Case cases[] = {
        { "one short line", QStringLiteral("Hello"), 1000, 1 },
        { "wrapped at the limit", QStringLiteral("The quick brown fox jumps over the lazy dog"), 250, 3 },
        { "line breaks", QStringLiteral("a\nbb\nccc"), 1000, 3 },
        { "a word wider than the limit", QStringLiteral("Incomprehensibilities"), 100, 4 },
        { "blanks", QStringLiteral("   "), 1000, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF size = fittingSize(c.text, font, c.maximumWidth);
        EXPECT_LE(size.width(), c.maximumWidth);
        const auto atLimit = layoutText(c.text, font, ParagraphAlignment::left, QRectF(0, 0, c.maximumWidth, 1e6));
        const auto fitted = layoutText(c.text, font, ParagraphAlignment::left, QRectF(QPointF(0, 0), size));
        ASSERT_EQ(atLimit.size(), c.lines);
        ASSERT_EQ(fitted.size(), c.lines);
        for (std::size_t i = 0; i < c.lines; ++i) {
            EXPECT_EQ(allGlyphs({ fitted[i] }).size(), allGlyphs({ atLimit[i] }).size()) << "line " << i;
            EXPECT_EQ(fitted[i].origin, atLimit[i].origin) << "line " << i;
        }
        // A hair lower and the last line no longer fits.
        EXPECT_EQ(layoutText(c.text, font, ParagraphAlignment::left,
                      QRectF(0, 0, size.width(), size.height() - 0.5))
                      .size(),
            c.lines - 1);
    }
    EXPECT_NEAR(fittingSize(QStringLiteral("Hello"), font, 1000).width(), advanceWidth(QStringLiteral("Hello"), font),
        0.01);
    EXPECT_TRUE(fittingSize(QString(), font, 1000).isEmpty());
}

} // namespace
} // namespace platform::text
