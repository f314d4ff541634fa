#include "TextEditorStage.hpp"

#include <AppearanceFollowing.hpp>

#include <Text/TextElementComposing.hpp>

#include <AnimatedTransitioning/TextTransitionGlyphs.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Worker/TextElementWorker.hpp>

#include <platform/text/TextLayout.hpp>

#include <QTemporaryDir>

namespace {

using model::TextAlignment;
using text::TextEditorContent;
using text::testing::dejaVu;
using text::testing::EditorStage;
using text::testing::sampleElement;
using text::testing::waitFor;
using TextElementResult = std::optional<model::TextElement>;

TextEditorContent content(const QString& text, double size = 72)
{
    return { platform::text::fontAtSize(dejaVu("DejaVu Sans", size), 0), text, TextAlignment::center, std::nullopt,
        QColor(Qt::black) };
}

TEST(TextElementComposingTest, ElementsFromTheEditorsContent)
{
    const QString longText = QStringLiteral("The quick brown fox jumps over the lazy dog");
    const model::TextElement previous
        = sampleElement(QStringLiteral("old"), dejaVu("DejaVu Sans", 30), TextAlignment::left, QRectF(-250, -20, 500, 40), 7);
    struct Case {
        const char* name;
        TextEditorContent content;
        const model::TextElement* previous;
        double maximumLayoutWidth;
        bool made;
        double margin;
        // Negative: the size the text fills at the maximum width.
        double width;
    };
    const Case cases[] = {
        { "an empty text makes none", content(QString()), nullptr, 1000, false, 0, 0 },
        { "blanks are text", content(QStringLiteral("  \n ")), nullptr, 1000, true, 18, -1 },
        { "a new 72-point text keeps a quarter of its size", content(QStringLiteral("Hello")), nullptr, 1000, true, 18,
            -1 },
        { "a new text is no wider than the limit", content(longText), nullptr, 600, true, 18, -1 },
        { "a rewrite keeps the width and margin", content(longText), &previous, 1000, true, 7, 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = text::composeTextElement(c.content, c.previous, c.maximumLayoutWidth);
        ASSERT_EQ(element.has_value(), c.made);
        if (!element) {
            continue;
        }
        const QRectF rect = element->layoutRect;
        EXPECT_DOUBLE_EQ(element->margin, c.margin);
        const double limit = c.width < 0 ? c.maximumLayoutWidth : c.width;
        const QSizeF filled = platform::text::fittingSize(c.content.text, c.content.font, limit);
        EXPECT_DOUBLE_EQ(rect.width(), c.width < 0 ? filled.width() : c.width);
        EXPECT_DOUBLE_EQ(rect.height(), filled.height());
        EXPECT_LE(rect.width(), limit);
        EXPECT_DOUBLE_EQ(rect.x(), -rect.width() / 2) << "centred";
        EXPECT_DOUBLE_EQ(rect.y(), -rect.height() / 2) << "centred";
        EXPECT_NE(element->id(), previous.id());
        EXPECT_EQ(element->text, c.content.text);
        EXPECT_EQ(platform::text::descriptorSize(element->fontDescriptor), 72);
        EXPECT_EQ(element->alignment, TextAlignment::center);
        EXPECT_FALSE(element->fontAtlas.glyphDescriptorMap.empty() && !c.content.text.trimmed().isEmpty());
        // Every line measured is drawn by the layer's layout in that rectangle.
        EXPECT_EQ(platform::text::layoutText(c.content.text, c.content.font, platform::text::ParagraphAlignment::center,
                      rect)
                      .size(),
            platform::text::layoutText(c.content.text, c.content.font, platform::text::ParagraphAlignment::center,
                QRectF(0, 0, limit, 1e6))
                .size());
    }
    // A fresh id every time.
    const auto first = text::composeTextElement(content(QStringLiteral("a")), nullptr, 100);
    const auto second = text::composeTextElement(content(QStringLiteral("a")), nullptr, 100);
    EXPECT_NE(first->id(), second->id());
}

// Records what the editor hands over.
struct Handover {
    explicit Handover(const platform::reactive::Observable<TextElementResult>& results)
        : subscription(results.subscribe([this](const TextElementResult& value) { values.push_back(value); }, {},
            [this] { completed = true; }))
    {
    }
    ~Handover() { subscription.dispose(); }
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;

    std::vector<TextElementResult> values;
    bool completed = false;
    platform::reactive::Disposable subscription;
};

TEST(TextEditorTest, DoneWithAnEmptyTextHandsOverNoneAndCompletes)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    Handover handover(stage.editor->textElementObservable());
    QTest::mouseClick(stage.bar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return handover.completed; }));
    ASSERT_EQ(handover.values.size(), 1U);
    EXPECT_FALSE(handover.values.front());
    EXPECT_FALSE(stage.editor->textElement());
}

TEST(TextEditorTest, TheFirstDoneHandsOverTheElementAndItsTextureIsCached)
{
    QTemporaryDir caches;
    metal_globals::ImageCacheManager cache(caches.path(), metal_globals::MetalGlobals::shared().device());
    EditorStage stage(std::nullopt, 1000, true, &cache);
    ASSERT_TRUE(stage.shown);
    Handover handover(stage.editor->textElementObservable());
    stage.editor->textView()->becomeFirstResponder();
    QTest::keyClicks(stage.editor->textView(), QStringLiteral("Hi there"));
    // Ctrl+Return is Done; a second Done is ignored.
    platform::testing::keyClickActive(stage.editor->textView(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return handover.completed; }));
    QTest::mouseClick(stage.bar().doneButton(), Qt::LeftButton);
    platform::async::MainQueue::drain();
    ASSERT_EQ(handover.values.size(), 1U);
    ASSERT_TRUE(handover.values.front());
    const model::TextElement& element = *handover.values.front();
    EXPECT_EQ(element.text, QStringLiteral("Hi there"));
    EXPECT_EQ(element.margin, 18);
    EXPECT_EQ(stage.editor->textElement()->id(), element.id());
    // The atlas covers every glyph that draws ink.
    const QFont font = platform::text::fontAtSize(element.fontDescriptor, 0);
    int inked = 0;
    for (const auto& line : platform::text::layoutText(
             element.text, font, platform::text::ParagraphAlignment::left, element.layoutRect)) {
        for (const auto& run : line.runs) {
            for (const auto& glyph : run.glyphs) {
                if (!glyph.imageBounds.isEmpty()) {
                    ++inked;
                    EXPECT_TRUE(element.fontAtlas.glyphDescriptorMap.contains(glyph.glyph)) << glyph.glyph;
                }
            }
        }
    }
    EXPECT_EQ(inked, 7);
    const worker::TextDrawingFont drawing = worker::TextDrawingFont::resolve(
        platform::text::fontAtSize(element.fontDescriptor, 0), element.fontAtlas, element.text);
    EXPECT_TRUE(cache.isCached(drawing.textureKey)) << "the layer's worker finds the texture";
}

// The layer's worker builds the texture when the cache has none, so a texture that cannot be stored loses nothing.
TEST(TextEditorTest, ATextureThatCannotBeCachedStillHandsOverTheElement)
{
    metal_globals::ImageCacheManager noFolder(std::nullopt, metal_globals::MetalGlobals::shared().device());
    EditorStage stage(std::nullopt, 1000, true, &noFolder);
    ASSERT_TRUE(stage.shown);
    Handover handover(stage.editor->textElementObservable());
    stage.editor->textView()->setText(QStringLiteral("kept"));
    QTest::mouseClick(stage.bar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return handover.completed; }));
    ASSERT_EQ(handover.values.size(), 1U);
    ASSERT_TRUE(handover.values.front());
    EXPECT_EQ(handover.values.front()->text, QStringLiteral("kept"));
}

TEST(TextEditorTest, RewritingKeepsWidthAndMarginUnderANewId)
{
    const model::TextElement old = sampleElement(
        QStringLiteral("old"), dejaVu("DejaVu Sans", 40), TextAlignment::right, QRectF(-150, -30, 300, 60), 9);
    EditorStage stage(old, 1000, false);
    ASSERT_TRUE(stage.shown);
    Handover handover(stage.editor->textElementObservable());
    stage.editor->textView()->setText(QStringLiteral("a longer text that wraps in three hundred"));
    QTest::mouseClick(stage.bar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return handover.completed; }));
    ASSERT_TRUE(handover.values.at(0));
    const model::TextElement& element = *handover.values.at(0);
    EXPECT_NE(element.id(), old.id());
    EXPECT_EQ(element.layoutRect.width(), 300);
    EXPECT_EQ(element.margin, 9);
    EXPECT_GT(element.layoutRect.height(), 60) << "more lines";
    EXPECT_EQ(element.alignment, TextAlignment::right);
    EXPECT_EQ(element.textColor, old.textColor);
}

TEST(TextEditorTest, TheEditorFollowsTheAppearanceWhileOpen)
{
    EXPECT_TRUE(platform::ui::testing::followsAppearance([] {
        auto stage = std::make_shared<EditorStage>(std::nullopt, 400, true);
        const EditorStage* shown = stage.get();
        return platform::ui::testing::OpenedScreen { stage, [shown] {
            return std::vector<QImage> { shown->bar().view()->grab().toImage(),
                platform::ui::testing::swatch(shown->editor->view()->palette().color(QPalette::Window)) };
        } };
    }));
}

TEST(TextEditorTest, TheToolBarIsAsHighAsTheSizeClassesAsk)
{
    EditorStage stage(std::nullopt, 1000, true);
    ASSERT_TRUE(stage.shown);
    using platform::ui::SizeClass;
    struct Case {
        SizeClass horizontal;
        SizeClass vertical;
        int height;
    };
    for (const Case& c : { Case { SizeClass::regular, SizeClass::regular, 50 },
             Case { SizeClass::compact, SizeClass::regular, 88 }, Case { SizeClass::regular, SizeClass::compact, 44 },
             Case { SizeClass::compact, SizeClass::compact, 44 },
             Case { SizeClass::unspecified, SizeClass::unspecified, 50 } }) {
        stage.editor->applyTraitCollection({ c.horizontal, c.vertical, platform::ui::Appearance::light });
        EXPECT_EQ(stage.bar().view()->height(), c.height);
        EXPECT_EQ(stage.editor->textView()->y(), stage.bar().view()->geometry().bottom() + 1);
        EXPECT_EQ(stage.editor->textView()->geometry().bottom(), stage.editor->view()->height() - 1);
    }
}

TEST(TextEditorTest, TransitionHooksHideTheTextWhileItFliesAndRestoreItAfter)
{
    struct Case {
        const char* name;
        bool existing;
        bool restored;
        bool focused;
    };
    for (const Case& c : { Case { "an existing text comes back unfocused", true, true, false },
             Case { "a new text takes the focus", false, false, true } }) {
        SCOPED_TRACE(c.name);
        std::optional<model::TextElement> element;
        if (c.existing) {
            element = sampleElement(QStringLiteral("Back"), dejaVu("DejaVu Sans", 40), TextAlignment::left);
        }
        EditorStage stage(element, 1000, !c.existing);
        ASSERT_TRUE(stage.shown);
        auto& editor = *stage.editor;
        EXPECT_EQ(editor.isNewAsset(), !c.existing);
        EXPECT_EQ(editor.animatedTransitioningElement().has_value(), c.existing);
        const QRect frame = editor.textView()->geometry();
        EXPECT_EQ(editor.animatedTransitioningTransform(),
            QTransform::fromTranslate(frame.width() / 2.0, frame.y() + frame.height() / 2.0));

        editor.animatedTransitioningWillBegin(true);
        EXPECT_TRUE(editor.textView()->text().isEmpty());
        editor.animatedTransitioningDidEnd(true);
        EXPECT_EQ(editor.textView()->text(), c.restored ? QStringLiteral("Back") : QString());
        ASSERT_TRUE(waitFor([&] { return editor.textView()->hasFocus() == c.focused; }));

        editor.animatedTransitioningWillBegin(false);
        editor.animatedTransitioningDidEnd(false);
        EXPECT_TRUE(editor.textView()->text().isEmpty()) << "nothing comes back after a dismissal";
    }
}

// The flight lands each glyph where the text view draws it.
TEST(TextEditorTest, TheTextViewsGlyphsAreWhereItDrawsThem)
{
    const model::TextElement element
        = sampleElement(QStringLiteral("Ab\ncd"), dejaVu("DejaVu Sans", 60), TextAlignment::center);
    EditorStage stage(element, 1000, false);
    ASSERT_TRUE(stage.shown);
    const auto* glyphs = stage.editor->transitionTextView();
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->frame(), QRectF(stage.editor->textView()->geometry()));
    const auto placed = animated_transitioning::shownTextViewGlyphs(*glyphs, element.fontAtlas);
    ASSERT_EQ(placed.size(), 4U);
    // In view coordinates, each glyph's box lies within the cursor rectangles around its character.
    platform::ui::TextView& view = *stage.editor->textView();
    const int positions[] = { 0, 1, 3, 4 };
    const auto inset = glyphs->textContainerInset();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QTextCursor cursor(view.document());
        cursor.setPosition(positions[i]);
        const QRect before = view.cursorRect(cursor);
        cursor.setPosition(positions[i] + 1);
        const QRect after = view.cursorRect(cursor);
        const QPointF centre = placed[i].rect.center() + QPointF(inset.left, inset.top);
        EXPECT_GE(centre.x(), before.left() - 1.0) << i;
        EXPECT_LE(centre.x(), after.right() + 1.0) << i;
        EXPECT_GE(centre.y(), before.top() - 1.0) << i;
        EXPECT_LE(centre.y(), before.bottom() + 1.0) << i;
        EXPECT_NEAR(placed[i].rect.height(), placed[0].rect.height(), 20) << "one size: points are pixels";
    }
}

} // namespace

namespace {

// The composer asks before the editor's view has ever been shown.
TEST(TextEditorTest, AViewNotShownYetReportsItsLaidOutTextView)
{
    const model::TextElement element
        = sampleElement(QStringLiteral("Ab\ncd"), dejaVu("DejaVu Sans", 60), TextAlignment::center);
    text::testing::MemoryColorSettings settings;
    text::TextEditorViewController editor(element, settings, 1000, false);
    editor.view()->resize(800, 600);
    const auto* glyphs = editor.transitionTextView();
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->frame(), QRectF(0, 50, 800, 550));
    EXPECT_EQ(editor.animatedTransitioningTransform(), QTransform::fromTranslate(400, 50 + 275));
    const auto placed = animated_transitioning::shownTextViewGlyphs(*glyphs, element.fontAtlas);
    ASSERT_EQ(glyphs->glyphCount(), 4);
    ASSERT_EQ(placed.size(), 4U);
    // Centred in the view's width: the first line's glyphs straddle its middle.
    const double middle = (placed[0].rect.left() + placed[1].rect.right()) / 2 + glyphs->textContainerInset().left;
    EXPECT_NEAR(middle, 400, 20);
}

} // namespace
