// The floating tutorial player over the editor: the colour chooser, presented modally on a narrow screen, leaves
// the player's card in front. The player's page is a web view, hence a test group of its own.
#include "display/support/EditorFixture.hpp"

#include <ColorView/ColorViewController.hpp>

#include <HelpView/FloatingViewController.hpp>

#include <platform/ui/Animation.hpp>

namespace {

using namespace drawing;
using namespace drawing_test;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(20));
}

class FloatingPlayerInFrontTest : public EditorFixture { };

TEST_F(FloatingPlayerInFrontTest, TheModalChooserKeepsTheFloatingPlayerInFront)
{
    windowSize = QSize(420, 760);
    auto editor = show(storedDocument(2));
    ASSERT_TRUE(editor);
    help_view::FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
        QUrl(QStringLiteral("about:blank")), QUrl(), help_view::FloatingViewPosition::cornerBottomRight(),
        editor->view());
    const auto player = help_view::FloatingViewController::current();
    ASSERT_NE(player, nullptr);
    QWidget* card = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (auto* widget : editor->view()->window()->findChildren<QWidget*>()) {
            if (widget->inherits("help_view::FloatingCardView") && widget->parentWidget() != nullptr) {
                card = widget;
            }
        }
        return card != nullptr;
    }));
    QTest::mouseClick(editor->lowerToolViewController()->colorButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return dynamic_cast<color_view::ColorViewController*>(editor->presentedViewController()) != nullptr
            && platform::ui::Animator::runningCount() == 0;
    }));
    QWidget* topmost = nullptr;
    for (QObject* child : card->parentWidget()->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isWindow()) {
            topmost = widget;
        }
    }
    EXPECT_EQ(topmost, card);
    editor->dismiss(false);
    player->close();
    waitFor([] { return help_view::FloatingViewController::current() == nullptr; });
}

} // namespace
