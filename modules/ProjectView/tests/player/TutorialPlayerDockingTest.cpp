// The floating tutorial player over the project screen, with the screen's own docking: the player docks against
// the screen's container while the screen is shown and stays where it is while another screen covers it. The
// player's page is a web view, hence a test group of its own.
#include "ProjectStage.hpp"

#include <HelpView/FloatingViewController.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>

#include <optional>

namespace project_view {
namespace {

// The player, shown before any screen hosts it, for as long as this lives. Closed here on every way out of a
// test: a player left open keeps its web page past the application, and the process then crashes at exit.
struct ShownPlayer {
    ShownPlayer()
    {
        help_view::FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
            QUrl(QStringLiteral("about:blank")), QUrl(), help_view::FloatingViewPosition::dockedRight(), nullptr);
        player = help_view::FloatingViewController::current();
    }
    ~ShownPlayer()
    {
        if (player) {
            player->close();
            MainQueue::runUntil([] { return help_view::FloatingViewController::current() == nullptr; }, 20s);
        }
    }
    ShownPlayer(const ShownPlayer&) = delete;
    ShownPlayer& operator=(const ShownPlayer&) = delete;

    std::shared_ptr<help_view::FloatingViewController> player;
};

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

// The widget's frame in its window.
QRect frameInWindow(const QWidget& widget)
{
    return { widget.mapTo(widget.window(), QPoint(0, 0)), widget.size() };
}

TEST(ProjectTutorialPlayer, TheShownPlayerDocksAgainstTheScreenWhileItIsShown)
{
    const platform::testing::FocusLock focus;
    GeneratedProject generated(30);
    // Made after the player and gone after it: the card, once docked, lives in the stage's window.
    std::optional<ProjectStage> staged;
    const ShownPlayer shown;
    const auto& player = shown.player;
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->referenceView(), nullptr) << "no screen hosts it yet";

    ProjectStage& stage = staged.emplace(generated.document);
    ASSERT_TRUE(stage.shows(30));
    QWidget* container = stage.project->canvasContainerView()->parentWidget();
    EXPECT_EQ(player->referenceView(), container) << "the screen docks the player when it appears";
    // The stage's window has not been made active: the card goes into it all the same.
    EXPECT_TRUE(MainQueue::runUntil([&] { return playerCard(stage.window) != nullptr; }, 20s))
        << "the card joins the screen's window, active or not";

    // The card joins the active window: with the screen's window active, the screen docks it there again when it
    // is uncovered.
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    stage.navigation->pushViewController(std::make_shared<PlaceholderScreen>(), false);
    QApplication::processEvents();
    EXPECT_EQ(player->referenceView(), nullptr) << "covered, the screen lets the player go";
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(player->referenceView(), container) << "uncovered, the screen docks it again";
    QWidget* card = nullptr;
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            card = playerCard(stage.window);
            return card != nullptr && platform::ui::Animator::runningCount() == 0;
        },
        20s))
        << "docking puts the card into the screen's window";
    const QRect docked = card->geometry();
    EXPECT_TRUE(frameInWindow(*container).contains(docked)) << "docked against the screen's container";

    // Covered, the card is left where it stands.
    stage.navigation->pushViewController(std::make_shared<PlaceholderScreen>(), false);
    QApplication::processEvents();
    EXPECT_EQ(player->referenceView(), nullptr);
    EXPECT_EQ(playerCard(stage.window), card) << "the card stays in the window";
    EXPECT_EQ(card->geometry(), docked) << "and where it stood";
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(player->referenceView(), container);
}

} // namespace
} // namespace project_view
