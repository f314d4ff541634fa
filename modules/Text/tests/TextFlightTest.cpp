// A text layer flies into the editor glyph by glyph and, once Done has made the new element, back out.
#include "TextEditorStage.hpp"

#include <AnimatedTransitioning/ComposerAnimatedTransitioning.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QApplication>

#include <functional>
#include <optional>

namespace {

using text::testing::dejaVu;
using text::testing::sampleElement;
using text::testing::waitFor;

// The composer's side: it only watches.
class WatchingComposer final : public platform::ui::ViewController,
                               public animated_transitioning::AnimatedTransitioningSource {
public:
    QTransform animatedTransitioningTransform() const override { return QTransform::fromTranslate(300, 200); }
    void animatedTransitioningWillBegin(bool, const std::optional<model::ComposableElementWrapper>& element) override
    {
        flown = element;
    }
    void animatedTransitioningDidEnd(bool, bool, const std::optional<model::ComposableElementWrapper>&) override
    {
        if (atEnd) {
            atEnd();
        }
    }

    std::optional<model::ComposableElementWrapper> flown;
    // Runs as the flight ends, before the editor's side ends it.
    std::function<void()> atEnd;
};

class Context final : public platform::ui::TransitionContext {
public:
    Context(QWidget* container, platform::ui::ViewController* from, platform::ui::ViewController* to)
        : container_(container)
        , from_(from)
        , to_(to)
    {
    }
    QWidget* containerView() const override { return container_; }
    platform::ui::ViewController* fromViewController() const override { return from_; }
    platform::ui::ViewController* toViewController() const override { return to_; }
    QRect finalFrame(const platform::ui::ViewController&) const override { return container_->rect(); }
    bool isAnimated() const override { return true; }
    void completeTransition(bool done) override { completed = done; }

    bool completed = false;

private:
    QWidget* container_;
    platform::ui::ViewController* from_;
    platform::ui::ViewController* to_;
};

bool fliesATextGlyphByGlyph(const QWidget& container)
{
    for (const QWidget* child : container.findChildren<QWidget*>()) {
        if (child->inherits("animated_transitioning::TextElementAnimatedTransitioningView")) {
            return true;
        }
    }
    return false;
}

TEST(TextFlightTest, ATextLayerFliesIntoTheEditorAndTheNewElementFliesOut)
{
    platform::testing::FocusLock focus;
    const model::TextElement element
        = sampleElement(QStringLiteral("Fly"), dejaVu("DejaVu Sans", 48), model::TextAlignment::center);
    QWidget container;
    container.resize(900, 600);
    auto composer = std::make_shared<WatchingComposer>();
    platform::ui::NavigationController navigation(composer);
    navigation.view()->setParent(&container);
    navigation.view()->setGeometry(container.rect());
    text::testing::MemoryColorSettings settings;
    auto editor = std::make_shared<text::TextEditorViewController>(element, settings, 900, false);
    editor->view()->setParent(&container);
    editor->view()->setGeometry(container.rect());
    ASSERT_TRUE(platform::testing::showActive(container));

    {
        animated_transitioning::ComposerAnimatedTransitioning flyIn(true);
        Context context(&container, &navigation, editor.get());
        // Read as the flight ends: a slow machine may finish the whole flight before a poll sees it begin.
        std::optional<QString> textAsTheFlightEnds;
        composer->atEnd = [&] { textAsTheFlightEnds = editor->textView()->text(); };
        flyIn.animateTransition(context);
        EXPECT_TRUE(fliesATextGlyphByGlyph(container));
        ASSERT_TRUE(waitFor([&] { return context.completed; }));
        composer->atEnd = nullptr;
        ASSERT_TRUE(composer->flown.has_value());
        ASSERT_TRUE(textAsTheFlightEnds.has_value());
        EXPECT_TRUE(textAsTheFlightEnds->isEmpty()) << "only the flying text shows";
    }
    EXPECT_EQ(editor->textView()->text(), QStringLiteral("Fly")) << "the text is back in the view";
    EXPECT_FALSE(editor->textView()->hasFocus());

    std::optional<std::optional<model::TextElement>> made;
    auto subscription = editor->textElementObservable().subscribe(
        [&](const std::optional<model::TextElement>& result) { made = result; });
    editor->textView()->setText(QStringLiteral("Flown back"));
    QTest::mouseClick(editor->upperToolViewController().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return made.has_value(); }));
    ASSERT_TRUE(*made);

    composer->flown.reset();
    {
        animated_transitioning::ComposerAnimatedTransitioning flyOut(false);
        Context context(&container, editor.get(), &navigation);
        flyOut.animateTransition(context);
        EXPECT_TRUE(fliesATextGlyphByGlyph(container));
        ASSERT_TRUE(waitFor([&] { return context.completed; }));
    }
    ASSERT_TRUE(composer->flown);
    ASSERT_NE(composer->flown->textElement(), nullptr);
    EXPECT_EQ(composer->flown->textElement()->id(), (*made)->id()) << "the new element flies out";
    EXPECT_TRUE(editor->textView()->text().isEmpty());
    subscription.dispose();
}

} // namespace
