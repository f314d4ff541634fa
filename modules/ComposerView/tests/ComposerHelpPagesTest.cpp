// The editor's help pages (the page for the window's width, a tutorial project's page when it first opens) and how
// the editor's popovers adapt. The pages are web views, hence a test group of their own.
#include "EditorStage.hpp"

#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <HelpView/HelpViewController.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>

#include <optional>

namespace {

using composer_view::ComposerViewController;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;
using platform::ui::PresentationStyle;
using platform::ui::SizeClass;

TEST(ComposerHelpPagesTest, HelpShowsThePageForTheWindowsWidth)
{
    GeneratedProject project;
    for (const auto& [size, page] : { std::pair(QSize(1024, 768), "help_ipad"), std::pair(QSize(560, 768), "help_iphone") }) {
        EditorStage stage(project.document, size);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        stage.editor->showHelp();
        auto* navigation = dynamic_cast<platform::ui::NavigationController*>(stage.editor->presentedViewController());
        ASSERT_NE(navigation, nullptr);
        auto* help = dynamic_cast<help_view::HelpViewController*>(navigation->topViewController());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->filename(), QString::fromLatin1(page));
        stage.editor->dismiss(false);
    }
}

TEST(ComposerHelpPagesTest, ATutorialProjectShowsItsPageWhenItFirstOpens)
{
    GeneratedProject project;
    auto document = project.document;
    document.isTutorial = true;
    EditorStage stage(document);
    ASSERT_TRUE(waitFor([&stage] { return stage.editor->presentedViewController() != nullptr; }));
    auto* page = dynamic_cast<help_view::HelpViewController*>(stage.editor->presentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->filename(), QStringLiteral("tutorial"));
    EXPECT_EQ(page->modalPresentationStyle(), PresentationStyle::popover);
    EXPECT_EQ(page->preferredContentSize(), QSize(540, 480));
    EXPECT_TRUE(stage.editor->tutorialHelpButton()->isVisible());
}

// A tutorial's player, shown before any screen hosts it, for as long as this lives; closed on every way out of a
// test, as a player left open keeps its web page past the application.
struct ShownPlayer {
    explicit ShownPlayer(const help_view::FloatingViewPosition& position)
    {
        help_view::FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
            QUrl(QStringLiteral("about:blank")), QUrl(), position, nullptr);
        player = help_view::FloatingViewController::current();
    }
    ~ShownPlayer()
    {
        if (player) {
            player->close();
            waitFor([] { return help_view::FloatingViewController::current() == nullptr; });
        }
    }
    ShownPlayer(const ShownPlayer&) = delete;
    ShownPlayer& operator=(const ShownPlayer&) = delete;

    std::shared_ptr<help_view::FloatingViewController> player;
};

// The tutorial's page docked at a side of the editor, as a tutorial opens its project: the project's tip, which opens
// with it, shows beside the page, not under it.
TEST(ComposerHelpPagesTest, ATutorialProjectsTipShowsBesideTheDockedTutorialPage)
{
    GeneratedProject project;
    auto document = project.document;
    document.isTutorial = true;
    for (const auto& [side, position] : { std::pair("left", help_view::FloatingViewPosition::dockedLeft()),
             std::pair("right", help_view::FloatingViewPosition::dockedRight()) }) {
        // Made after the player and gone after it: the card, once docked, lives in the stage's window.
        std::optional<EditorStage> staged;
        const ShownPlayer shown(position);
        ASSERT_NE(shown.player, nullptr) << side;
        EditorStage& stage = staged.emplace(document);
        QWidget* card = shown.player->view();
        const auto frame = [&stage](const QWidget& widget) {
            return QRect(widget.mapTo(&stage.window, QPoint(0, 0)), widget.size());
        };
        platform::ui::ViewController* tip = nullptr;
        ASSERT_TRUE(waitFor([&] {
            tip = stage.editor->presentedViewController();
            return tip != nullptr && card->window() == &stage.window && card->isVisible()
                && platform::ui::Animator::runningCount() == 0;
        })) << side;
        EXPECT_FALSE(frame(*tip->view()).intersects(frame(*card)))
            << "docked at the " << side << ", the page covers the tip";
    }
}

TEST(ComposerHelpPagesTest, PopoversAdaptByTheEditorsRule)
{
    const auto helpWith = [](PresentationStyle style) {
        return std::make_shared<help_view::HelpViewController>(QStringLiteral("tutorial"), std::nullopt, style);
    };
    const auto tutorial = helpWith(PresentationStyle::none);
    const auto fullHelp = helpWith(PresentationStyle::fullScreen);
    const auto wrappedHelp = std::make_shared<platform::ui::NavigationController>(helpWith(PresentationStyle::none));
    const auto layerTools = std::make_shared<composed_element_tools_view::ComposedElementToolsViewController>(false);
    const auto plain = std::make_shared<platform::ui::ViewController>();
    const platform::ui::TraitCollection compactWidth { SizeClass::compact, SizeClass::regular };
    const platform::ui::TraitCollection compactHeight { SizeClass::regular, SizeClass::compact };
    const platform::ui::TraitCollection regular { SizeClass::regular, SizeClass::regular };
    struct Case {
        const char* name;
        platform::ui::ViewController* presented;
        platform::ui::TraitCollection traits;
        PresentationStyle expected;
    };
    const Case cases[] = {
        { "tutorial, compact width", tutorial.get(), compactWidth, PresentationStyle::none },
        { "tutorial, compact height", tutorial.get(), compactHeight, PresentationStyle::none },
        { "full-screen help, compact width", fullHelp.get(), compactWidth, PresentationStyle::fullScreen },
        { "help in a stack is judged by the page", wrappedHelp.get(), compactWidth, PresentationStyle::none },
        { "layer tools, compact", layerTools.get(), compactWidth, PresentationStyle::none },
        { "anything else, compact", plain.get(), compactHeight, PresentationStyle::fullScreen },
        { "anything else, regular", plain.get(), regular, PresentationStyle::none },
        { "full-screen help, regular", fullHelp.get(), regular, PresentationStyle::none },
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ComposerViewController::preferredAdaptiveStyle(*each.presented, each.traits), each.expected)
            << each.name;
    }
}

} // namespace
