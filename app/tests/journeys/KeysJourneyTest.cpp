// Where the keys go in the editor's screens, as a keyboard user meets them: Escape closes the add menu however it
// was opened; a popover of the text editor gives the keyboard back to the text once it closes; the drawing editor's
// undo rests beneath its help sheet, and Escape closes the sheet.
#include "Journey.hpp"

#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <Drawing/CanvasViewController.hpp>
#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingViewController.hpp>
#include <Drawing/OverlayView.hpp>
#include <Text/TextEditorViewController.hpp>
#include <Text/UpperToolViewController.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/TextView.hpp>

#include <GestureDriving.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace journeys;

bool appeared(const platform::ui::ViewController& screen)
{
    return screen.appearanceState() == platform::ui::ViewController::AppearanceState::appeared
        && platform::ui::Animator::runningCount() == 0;
}

// A key typed where the window has its keyboard, as the window system hands it on once the window is active again
// (another test's window on the shared display may have taken the activation meanwhile).
void type(const QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_TRUE(platform::testing::typeIntoWindow(window, key, modifiers))
        << "no widget of the window has the keyboard";
}

// Escape closes the add menu, opened with Ctrl+Shift+A; the menu opened again, the option of that title picked.
void closeTheAddMenuThenPick(
    RunningJourneyApp& app, composer_view::ComposerViewController& editor, const QString& option)
{
    ASSERT_NE(app.openAddMenu(editor), nullptr) << "Ctrl+Shift+A opens the add menu";
    type(*editor.view()->window(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !editor.isEmbeddedChooserShown(); })) << "Escape leaves the add menu open";
    composer_view::ChooserTableViewController* menu = app.openAddMenu(editor);
    ASSERT_NE(menu, nullptr);
    app.clickAddOption(*menu, option);
}

// The elements of the frame the drawing editor shows; those it has handed to the store are read back from there.
std::size_t elementCount(const drawing::DrawingViewController& editor)
{
    const model::DrawingSequenceDocument document = editor.store()->model().document;
    const model::Drawing* drawing = drawing::selectedDrawing(document);
    if (drawing == nullptr || (!drawing->elements && !drawing->persistentStoreId)) {
        return 0;
    }
    return drawing::drawingElements(drawing::loadingElements(*drawing)).size();
}

TEST(KeysJourney, EscapeClosesMenusAndSheetsAndTheKeysGoWhereTheUserSees)
{
    RunningJourneyApp app;
    composer_view::ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);

    // A text: typed, the font popover opened from its button and closed with Escape, then typed on and undone.
    closeTheAddMenuThenPick(app, *editor, QStringLiteral("Add a New Text Element"));
    text::TextEditorViewController* textEditor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        textEditor = dynamic_cast<text::TextEditorViewController*>(editor->presentedViewController());
        return textEditor != nullptr && textEditor->textView()->isVisible() && appeared(*textEditor);
    })) << "the text editor does not open";
    platform::ui::TextView& text = *textEditor->textView();
    platform::testing::clickActive(&text);
    ASSERT_TRUE(waitFor([&] { return app.window().focusWidget() == &text; }))
        << "a click on the text does not give it the keyboard";
    QTest::keyClicks(&text, QStringLiteral("Hi"));
    platform::testing::clickActive(textEditor->upperToolViewController().fontButton());
    ASSERT_TRUE(waitFor([&] {
        const auto* popover = textEditor->upperToolViewController().presentedViewController();
        return popover != nullptr && appeared(*popover);
    })) << "the font popover does not open";
    type(app.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return textEditor->upperToolViewController().presentedViewController() == nullptr; }))
        << "Escape leaves the font popover open";
    type(app.window(), Qt::Key_O);
    EXPECT_EQ(text.text(), QStringLiteral("Hio")) << "after the popover, typing does not reach the text";
    type(app.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(text.text(), QStringLiteral("Hio")) << "after the popover, Ctrl+Z does not reach the text";
    QTest::mouseClick(textEditor->upperToolViewController().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return editor->presentedViewController() == nullptr; }));

    // A drawing: a stroke, the help sheet with F1, Ctrl+Z beneath it, Escape, then Ctrl+Z on the stroke.
    closeTheAddMenuThenPick(app, *editor, QStringLiteral("Create a New Animation"));
    drawing::DrawingViewController* drawingEditor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        drawingEditor = dynamic_cast<drawing::DrawingViewController*>(editor->presentedViewController());
        return drawingEditor != nullptr && drawingEditor->canvasViewController() != nullptr
            && drawingEditor->canvasViewController()->overlayView()->isVisible() && appeared(*drawingEditor);
    })) << "the drawing editor does not open";
    QWidget* canvas = drawingEditor->canvasViewController()->overlayView();
    platform::ui::testing::mouseDrag(canvas, QPoint(canvas->width() / 4, canvas->height() / 2),
        QPoint(canvas->width() * 3 / 4, canvas->height() / 2), Qt::LeftButton, 8);
    ASSERT_TRUE(waitFor([&] { return elementCount(*drawingEditor) == 1; })) << "the stroke is not drawn";
    type(app.window(), Qt::Key_F1);
    ASSERT_TRUE(waitFor([&] {
        const auto* help = drawingEditor->presentedViewController();
        return help != nullptr && appeared(*help);
    })) << "F1 does not open the help";
    type(app.window(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(elementCount(*drawingEditor), 1U) << "Ctrl+Z undoes the stroke unseen beneath the help";
    type(app.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return drawingEditor->presentedViewController() == nullptr; }))
        << "Escape leaves the help open";
    type(app.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return elementCount(*drawingEditor) == 0; })) << "Ctrl+Z no longer undoes the stroke";
}

} // namespace
