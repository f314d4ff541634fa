#include "TransitionFixtures.hpp"

#include "TextElementAnimatedTransitioningView.hpp"
#include <AnimatedTransitioning/TextTransitionGlyphs.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>
#include <Worker/TextElementWorker.hpp>

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using animated_transitioning::TransitionTextView;
using worker::GlyphPlacement;

// A text view that reports the glyphs it is given, each on a line at `lineOrigin`.
class ListedTextView final : public TransitionTextView {
public:
    struct Entry {
        std::uint16_t glyph;
        QPointF location;
        bool shown = true;
    };
    explicit ListedTextView(std::vector<Entry> entries)
        : entries_(std::move(entries))
    {
    }
    int glyphCount() const override { return static_cast<int>(entries_.size()); }
    bool isGlyphShown(int index) const override { return entries_[index].shown; }
    std::uint16_t glyph(int index) const override { return entries_[index].glyph; }
    // 6 wide, from 2 below the baseline to 8 above it.
    QRectF glyphBoundingRect(int) const override { return QRectF(1, -2, 6, 10); }
    QPointF lineFragmentOrigin(int) const override { return { 0, 20 }; }
    QPointF locationInLineFragment(int index) const override { return entries_[index].location; }
    QRectF frame() const override { return QRectF(10, 40, 200, 150); }
    QSizeF boundsSize() const override { return { 200, 100 }; }
    platform::geometry::EdgeInsets textContainerInset() const override { return { 8, 5, 8, 5 }; }

private:
    std::vector<Entry> entries_;
};

model::FontAtlas atlasOf(std::set<std::uint16_t> glyphs)
{
    model::FontAtlas atlas;
    for (const auto glyph : glyphs) {
        atlas.glyphDescriptorMap[glyph] = model::GlyphDescriptor {};
    }
    return atlas;
}

// The rectangle of a listed glyph at that location, about the view's centre: x = 1 + x, y = 20 + y − 8, moved
// by (5 − 100, 8 − 50).
QRectF placedAt(double x, double y) { return QRectF(1 + x - 95, 20 + y - 8 - 42, 6, 10); }

GlyphPlacement at(std::uint16_t glyph, double x) { return { glyph, QRectF(x, 0, 4, 6) }; }

TEST(TextTransitionGlyphsTest, TextViewGlyphsAreMatchedInOrderEachUsedOnce)
{
    const std::uint16_t a = 10;
    const std::uint16_t b = 11;
    const std::uint16_t c = 12;
    const struct {
        const char* name;
        std::vector<GlyphPlacement> element;
        std::vector<ListedTextView::Entry> view;
        std::set<std::uint16_t> atlas;
        std::vector<QRectF> expected;
    } cases[] = {
        { "repeated letters: first with first, second with second",
            { at(a, 0), at(b, 10), at(a, 20) }, { { a, { 100, 0 } }, { a, { 200, 0 } }, { b, { 300, 0 } } }, { a, b },
            { placedAt(100, 0), placedAt(300, 0), placedAt(200, 0) } },
        { "a glyph missing from the atlas shrinks to its own centre", { at(a, 0), at(c, 10) },
            { { c, { 50, 0 } }, { a, { 150, 0 } } }, { a, b }, { placedAt(150, 0), QRectF(12, 3, 0, 0) } },
        { "a glyph not shown is left out", { at(a, 0) }, { { a, { 50, 0 }, false }, { a, { 150, 30 } } }, { a },
            { placedAt(150, 30) } },
        { "more in the element than in the view", { at(a, 0), at(a, 10) }, { { a, { 70, 5 } } }, { a },
            { placedAt(70, 5), QRectF(12, 3, 0, 0) } },
        { "empty text", {}, {}, { a }, {} },
    };
    for (const auto& each : cases) {
        const ListedTextView view(each.view);
        const auto matched = animated_transitioning::matchedGlyphs(
            each.element, animated_transitioning::shownTextViewGlyphs(view, atlasOf(each.atlas)), view);
        ASSERT_EQ(matched.size(), each.expected.size()) << each.name;
        for (std::size_t i = 0; i < matched.size(); ++i) {
            EXPECT_EQ(matched[i].glyph, each.element[i].glyph) << each.name;
            EXPECT_EQ(matched[i].rect, each.expected[i]) << each.name << " #" << i;
        }
    }
}

TEST(TextTransitionGlyphsTest, GlyphsMoveTheirCentresAndSizesPairwise)
{
    const std::vector<GlyphPlacement> from = { { 1, QRectF(0, 0, 10, 10) }, { 2, QRectF(0, 0, 4, 4) }, { 3, {} } };
    const std::vector<GlyphPlacement> to = { { 9, QRectF(100, 50, 20, 30) }, { 9, QRectF(10, 10, 0, 0) } };
    const struct {
        double progress;
        QRectF first;
        QRectF second;
    } cases[] = {
        { 0, QRectF(0, 0, 10, 10), QRectF(0, 0, 4, 4) },
        { 0.5, QRectF(50, 25, 15, 20), QRectF(5, 5, 2, 2) },
        { 1, QRectF(100, 50, 20, 30), QRectF(10, 10, 0, 0) },
    };
    for (const auto& each : cases) {
        const auto glyphs = animated_transitioning::interpolatedGlyphs(from, to, each.progress);
        ASSERT_EQ(glyphs.size(), 2U) << "as many as the shorter list";
        EXPECT_EQ(glyphs[0].glyph, 1) << "numbers from the element";
        EXPECT_EQ(glyphs[1].glyph, 2);
        EXPECT_EQ(glyphs[0].rect, each.first) << each.progress;
        EXPECT_EQ(glyphs[1].rect, each.second) << each.progress;
    }
}

TEST(TextTransitionGlyphsTest, EndAdjustmentMakesTheElementTheTextViewsSize)
{
    const ListedTextView view({});
    const model::TextElement element(QUuid::createUuid(), model::TextAlignment::left, std::nullopt, {},
        QFont(), QRectF(0, 0, 300, 100), 10, QString(), Qt::white);
    const auto adjustment = animated_transitioning::endBoundsAdjustment(element, view);
    // (8 + 8 + 120 − 150) ÷ 2 and (5 + 5 + 320 − 200) ÷ 2.
    EXPECT_EQ(adjustment, (platform::geometry::EdgeInsets { -7, 65, -7, 65 }));
}

QFont dejaVu()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(24);
    return font;
}

model::TextElement textElement(const QString& text, const QRectF& layoutRect)
{
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::left, std::nullopt,
        font_atlas::makeFontAtlas(dejaVu(), text).value(), dejaVu(), layoutRect, 0, text, Qt::white);
}

TEST(TextTransitionGlyphsTest, RewrappedTextTravelsToItsLinesInTheTextView)
{
    const QString text = QStringLiteral("abc def");
    const auto element = textElement(text, QRectF(0, 0, 1000, 60));
    // Narrow enough that "def" goes onto a second line.
    const animated_transitioning::TextLayoutTransitionTextView view(
        text, dejaVu(), QRectF(0, 0, 90, 200), { 8, 5, 8, 5 });
    const auto elementGlyphs = worker::TextMesh::layoutGlyphs(text, dejaVu(), element.alignment, element.layoutRect);
    const auto matched = animated_transitioning::matchedGlyphs(
        elementGlyphs, animated_transitioning::shownTextViewGlyphs(view, element.fontAtlas), view);
    ASSERT_EQ(matched.size(), elementGlyphs.size());
    ASSERT_GE(matched.size(), 6U);
    const double firstLine = matched.front().rect.bottom();
    const double lastLine = matched.back().rect.bottom();
    EXPECT_NEAR(elementGlyphs.front().rect.bottom(), elementGlyphs.back().rect.bottom(), 2)
        << "one line in the layer";
    EXPECT_GT(lastLine - firstLine, 20) << "two lines in the text view";
    for (std::size_t i = 0; i < matched.size(); ++i) {
        // The space has no ink either side.
        EXPECT_EQ(matched[i].rect.isEmpty(), elementGlyphs[i].rect.isEmpty()) << "every letter finds its place";
    }
}

TEST(TextTransitionGlyphsTest, EachFrameRewritesTheMeshInPlaceAndScalesTheAdjustment)
{
    const QString text = QStringLiteral("hello");
    const auto element = textElement(text, QRectF(-100, -30, 200, 60));
    QTemporaryDir folder;
    metal_globals::ImageCacheManager cache(folder.path(), metal_globals::MetalGlobals::shared().device());
    auto textWorker = worker::TextElementWorker::create(QUuid::createUuid(), element, worker::WorkerServices { &cache });
    const model::ComposedElement layer(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, transition_test::stillAtOrigin(), 0, std::nullopt, 0, textWorker);
    const animated_transitioning::TextLayoutTransitionTextView textView(
        text, dejaVu(), QRectF(0, 0, 60, 300), { 8, 5, 8, 5 });
    QWidget container;
    container.resize(400, 300);
    animated_transitioning::TextElementAnimatedTransitioningView view(
        layer, QTransform(), QTransform(), textView, container.rect(), &container);
    ASSERT_TRUE(textWorker->textMesh());
    const auto vertices = textWorker->textMesh()->vertexBuffer;
    auto bytes = [&vertices] {
        return std::vector<std::byte>(vertices->contents(), vertices->contents() + vertices->length());
    };
    view.render(0);
    const auto atStart = bytes();
    view.render(1);
    EXPECT_EQ(textWorker->textMesh()->vertexBuffer, vertices) << "the same buffer, rewritten";
    EXPECT_NE(bytes(), atStart);
    EXPECT_EQ(textWorker->boundsAdjustment(), view.endAdjustment());
    view.render(0.5);
    const auto half = *textWorker->boundsAdjustment();
    EXPECT_DOUBLE_EQ(half.top, view.endAdjustment().top * 0.5);
    EXPECT_DOUBLE_EQ(half.left, view.endAdjustment().left * 0.5);
    view.render(0);
    EXPECT_EQ(bytes(), atStart) << "progress 0 is the layer's own layout";
}

} // namespace
