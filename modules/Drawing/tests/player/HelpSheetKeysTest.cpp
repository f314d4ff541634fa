// The drawing editor beneath its help sheet: the sheet takes the keys, the editor's window-wide keys rest until it
// has gone. The help page is a web view, hence this group.
#include "display/support/EditorFixture.hpp"

#include <Drawing/UpperToolViewController.hpp>
#include <HelpView/HelpViewController.hpp>

#include <platform/ui/NavigationController.hpp>

namespace {

using namespace drawing;
using namespace drawing_test;

class HelpSheetKeysTest : public EditorFixture {
protected:
    // A key typed where the window has its keyboard.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(platform::testing::typeIntoWindow(windowHost, key, modifiers))
            << "the window has no keyboard focus";
    }
};

TEST_F(HelpSheetKeysTest, UndoRestsBeneathTheHelpAndEscapeClosesIt)
{
    auto editor = show(storedDocument(1));
    ASSERT_TRUE(editor);
    stroke(*editor, QPoint(200, 200), QPoint(600, 300));
    ASSERT_EQ(elementCount(*editor), 1U);

    platform::testing::keyClickActive(editor->view(), Qt::Key_F1);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return editor->presentedViewController() != nullptr; }, std::chrono::seconds(20)))
        << "F1 opens the help";
    auto* sheet = dynamic_cast<platform::ui::NavigationController*>(editor->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(dynamic_cast<help_view::HelpViewController*>(sheet->topViewController()), nullptr);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            QWidget* keys = platform::testing::keysOf(windowHost);
            return keys != nullptr && sheet->view()->isAncestorOf(keys);
        },
        std::chrono::seconds(20)))
        << "the help takes the keys";

    type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elementCount(*editor), 1U) << "the stroke beneath the help stays";

    type(Qt::Key_Escape);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return editor->presentedViewController() == nullptr; }, std::chrono::seconds(20)))
        << "Escape closes the help";
    type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elementCount(*editor), 0U) << "the editor's undo is back";
}

} // namespace
