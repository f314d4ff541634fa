// The editor's canvas with the mouse: Ctrl+wheel zooms at the pointer, the middle button pans, tool buttons show
// and hide their panels, the colour button opens the colour panel or the modal chooser by size class, and a drag
// from it picks a colour off the canvas.
#include "support/EditorFixture.hpp"

#include <Drawing/CanvasPanZoom.hpp>
#include <Drawing/ColorToolPropertiesViewController.hpp>
#include <Drawing/DrawingOperations.hpp>

#include <ColorView/ColorViewController.hpp>

#include <platform/ui/Animation.hpp>

namespace {

using namespace drawing;
using namespace drawing_test;

class DrawingCanvasInputTest : public EditorFixture {
protected:
    // A stored two-frame sequence whose first frame holds a red square around the canvas origin.
    model::DrawingSequenceDocument squareDocument()
    {
        auto document = storedDocument(2);
        auto& first = document.drawingSequence.drawings[0];
        first = committingElements(first, Wrappers { square(-40, -40, 80, Qt::red) });
        document.fillColor = model::Color::solid(Qt::blue);
        return document;
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(20));
    }

    // Whether the panel, once its slide away has run, is still hidden: a hide undone by a show at once would
    // leave it shown.
    static bool settlesHidden(DrawingToolPropertiesViewController& panel)
    {
        const bool settled = waitFor([&] { return panel.isVisible() || panel.view()->parentWidget() == nullptr; });
        platform::async::MainQueue::drain();
        return settled && !panel.isVisible();
    }

    static QPointF canvasPointUnder(DrawingViewController& editor, QPoint viewPoint)
    {
        const auto document = editor.store()->model().document;
        const QSize size = editor.canvasViewController()->view()->size();
        return canvasViewTransforms(QSizeF(size), document.viewCenter, document.viewScale)
            .viewToCanvas.map(QPointF(viewPoint));
    }
};

TEST_F(DrawingCanvasInputTest, CtrlWheelZoomsAtThePointerAndTheMiddleButtonPans)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto editor = show(squareDocument());
        ASSERT_TRUE(editor);
        QWidget* target = overlay(*editor);
        const QPoint pointer(250, 140);
        const QPointF under = canvasPointUnder(*editor, pointer);
        platform::ui::testing::ctrlWheel(target, pointer, 2);
        ASSERT_TRUE(waitFor([&] {
            const auto model = editor->store()->model();
            return model.document.viewScale > 1 && !model.hasScratch();
        }));
        const auto zoomed = editor->store()->model().document;
        EXPECT_GT(zoomed.viewScale, 1);
        const QPointF after = canvasPointUnder(*editor, pointer);
        EXPECT_NEAR(after.x(), under.x(), 0.5);
        EXPECT_NEAR(after.y(), under.y(), 0.5);

        const QPointF centre = zoomed.viewCenter;
        platform::ui::testing::mouseDrag(target, QPoint(300, 300), QPoint(360, 260), Qt::MiddleButton, 6);
        const auto panned = editor->store()->model().document;
        EXPECT_FALSE(editor->store()->model().hasScratch());
        // The content follows the pointer from where the pan was recognised, a few points into the drag.
        const QPointF moved = (centre - panned.viewCenter) * zoomed.viewScale;
        EXPECT_NEAR(moved.x(), 60, common::PanZoomGestureRecognizer::panHysteresis + 1);
        EXPECT_NEAR(moved.y(), -40, common::PanZoomGestureRecognizer::panHysteresis + 1);
        EXPECT_EQ(elementCount(*editor), 1U) << "panning draws nothing";
        screenshot(*editor, QStringLiteral("drawing-editor-zoomed"));
    }
}

TEST_F(DrawingCanvasInputTest, ToolButtonsShowAndHideTheirPanels)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto editor = show(squareDocument());
        ASSERT_TRUE(editor);
        auto& canvas = *editor->canvasViewController();
        const auto& buttons = editor->lowerToolViewController()->toolButtons();
        auto* brushPanel = canvas.toolPropertiesViewController(model::DrawingToolType::brush);
        auto* polygonPanel = canvas.toolPropertiesViewController(model::DrawingToolType::polygon);

        QTest::mouseClick(buttons[0], Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return brushPanel->isVisible(); }))
            << "a click on the selected tool toggles its panel";
        screenshot(*editor, QStringLiteral("drawing-editor-brush-panel"));

        QTest::mouseClick(buttons[1], Qt::LeftButton);
        EXPECT_EQ(editor->store()->model().document.selectedTool, model::DrawingToolType::rectangle);
        ASSERT_TRUE(waitFor([&] { return !brushPanel->isVisible(); })) << "the rectangle has no panel";
        EXPECT_EQ(canvas.activeTool().toolType(), model::DrawingToolType::rectangle);

        QTest::mouseClick(buttons[3], Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return polygonPanel->isVisible(); })) << "selecting the polygon shows its panel";
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        ASSERT_TRUE(settlesHidden(*polygonPanel)) << "a click on the selected tool with its panel shown hides it";
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return polygonPanel->isVisible(); })) << "and the next click brings it back";

        // Undo back to the rectangle switches the active tool.
        platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(canvas.activeTool().toolType(), model::DrawingToolType::rectangle);
        EXPECT_TRUE(canvas.enabledToolRecognizers().stroke);
        EXPECT_FALSE(canvas.enabledToolRecognizers().singleTap) << "no tap handler, no tap recognizer";
    }
}

TEST_F(DrawingCanvasInputTest, TheColourButtonOpensThePanelOnWideScreens)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto editor = show(squareDocument());
        ASSERT_TRUE(editor);
        auto* colorButton = editor->lowerToolViewController()->colorButton();
        QTest::mouseClick(colorButton, Qt::LeftButton);
        ColorToolPropertiesViewController* panel = nullptr;
        ASSERT_TRUE(waitFor([&] {
            panel = dynamic_cast<ColorToolPropertiesViewController*>(DrawingToolPropertiesViewController::current());
            return panel && panel->isVisible();
        }));
        EXPECT_EQ(panel->colorViewController().currentColor(), QColor(Qt::blue));
        screenshot(*editor, QStringLiteral("drawing-editor-colour-panel"));
        QTest::mouseClick(colorButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !panel->isVisible(); })) << "a second click only hides it";
        EXPECT_FALSE(editor->store()->model().hasScratch());
    }
}

TEST_F(DrawingCanvasInputTest, TheColourButtonOpensTheModalChooserOnNarrowScreens)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        windowSize = QSize(420, 760);
        auto editor = show(squareDocument());
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->traitCollection().horizontalSizeClass, platform::ui::SizeClass::compact);
        EXPECT_EQ(editor->lowerBarHeight(), 88);
        screenshot(*editor, QStringLiteral("drawing-editor-compact"));
        QTest::mouseClick(editor->lowerToolViewController()->colorButton(), Qt::LeftButton);
        color_view::ColorViewController* chooser = nullptr;
        ASSERT_TRUE(waitFor([&] {
            chooser = dynamic_cast<color_view::ColorViewController*>(editor->presentedViewController());
            return chooser != nullptr;
        }));
        EXPECT_TRUE(editor->store()->model().hasScratch()) << "the model knows the chooser is up";
        EXPECT_EQ(editor->store()->action(), DrawingAction::fillColorModified);
        ASSERT_TRUE(
            waitFor([&] { return chooser->view()->isVisible() && platform::ui::Animator::runningCount() == 0; }));
        screenshot(*editor, QStringLiteral("drawing-editor-colour-chooser"));
        editor->dismiss(false);
        ASSERT_TRUE(waitFor([&] { return !editor->store()->model().hasScratch(); }));
        EXPECT_EQ(editor->store()->action(), DrawingAction::fillColorModified);
    }
}

TEST_F(DrawingCanvasInputTest, ADragFromTheColourButtonPicksAColourOffTheCanvas)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto editor = show(squareDocument());
        ASSERT_TRUE(editor);
        auto& canvas = *editor->canvasViewController();
        QTest::mouseClick(editor->lowerToolViewController()->toolButtons()[0], Qt::LeftButton);
        auto* brushPanel = canvas.toolPropertiesViewController(model::DrawingToolType::brush);
        ASSERT_TRUE(waitFor([&] { return brushPanel->isVisible(); }));

        // From the colour button to the middle of the canvas, where the red square is.
        auto* colorButton = editor->lowerToolViewController()->colorButton();
        QWidget* window = editor->view();
        const QPoint start = colorButton->rect().center();
        const QPoint onSquare
            = colorButton->mapFrom(window, canvas.view()->mapTo(window, canvas.view()->rect().center()));
        QTest::mousePress(colorButton, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(colorButton, start + (onSquare - start) * step / 10);
        }
        EXPECT_TRUE(editor->store()->model().hasScratch());
        ASSERT_TRUE(waitFor([&] { return !brushPanel->isVisible(); })) << "the panel steps aside during the pick";
        screenshot(*editor, QStringLiteral("drawing-editor-eyedropper"));
        QTest::mouseRelease(colorButton, Qt::LeftButton, {}, onSquare);
        EXPECT_EQ(editor->store()->model().document.fillColor, model::Color::solid(Qt::red));
        EXPECT_EQ(editor->store()->action(), DrawingAction::fillColorPicked);
        ASSERT_TRUE(waitFor([&] { return brushPanel->isVisible(); })) << "and comes back";
    }
}

} // namespace
