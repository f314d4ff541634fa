// The floating tutorial player over the project screen, with the screen's own docking: the player docks against
// the screen's container while the screen is shown and stays where it is while another screen covers it. The
// player's page is a web view, hence a test group of its own.
#include "ProjectStage.hpp"

#include <HelpView/FloatingViewController.hpp>

namespace project_view {
namespace {

// The player's card, when it is in the window.
QWidget* playerCard(QWidget& window)
{
    for (auto* widget : window.findChildren<QWidget*>()) {
        if (widget->inherits("help_view::FloatingCardView")) {
            return widget;
        }
    }
    return nullptr;
}

TEST(ProjectTutorialPlayer, TheShownPlayerDocksAgainstTheScreenWhileItIsShown)
{
    GeneratedProject generated(30);
    // Shown before any host screen: the player waits for one to dock it.
    help_view::FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
        QUrl(QStringLiteral("about:blank")), QUrl(), help_view::FloatingViewPosition::dockedRight(), nullptr);
    const auto player = help_view::FloatingViewController::current();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->referenceView(), nullptr);

    ProjectStage stage(generated.document);
    ASSERT_TRUE(stage.shows(30));
    QWidget* container = stage.project->canvasContainerView()->parentWidget();
    EXPECT_EQ(player->referenceView(), container);
    QWidget* card = playerCard(stage.window);
    ASSERT_NE(card, nullptr) << "docking puts the card into the screen's window";

    // Covered, the player is left where it stands; uncovered, it docks again.
    stage.navigation->pushViewController(std::make_shared<PlaceholderScreen>(), false);
    QApplication::processEvents();
    EXPECT_EQ(player->referenceView(), nullptr);
    EXPECT_EQ(playerCard(stage.window), card) << "the card stays";
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(player->referenceView(), container);

    player->close();
    MainQueue::runUntil([] { return help_view::FloatingViewController::current() == nullptr; }, 20s);
}

} // namespace
} // namespace project_view
