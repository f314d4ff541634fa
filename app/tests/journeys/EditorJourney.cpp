#include "EditorJourney.hpp"

#include "EditorCanvas.hpp"
#include "Journey.hpp"
#include "JourneyFrames.hpp"
#include "JourneyOutputs.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <Common/LabeledImageButtonView.hpp>
#include <Common/LocalizedString.hpp>
#include <ComposerTools/ChromaToolViewController.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/ControllerStore.hpp>
#include <ComposerTools/CropToolViewController.hpp>
#include <ComposerTools/MaskToolViewController.hpp>
#include <ComposerTools/OverlayView.hpp>
#include <ComposerTools/UpperToolViewController.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposedElementDurationViewController.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <ComposerView/TimelineStripView.hpp>
#include <ComposerView/TimelineViewController.hpp>
#include <Drawing/CanvasViewController.hpp>
#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingTool.hpp>
#include <Drawing/DrawingViewController.hpp>
#include <Drawing/LowerToolViewController.hpp>
#include <Drawing/OverlayView.hpp>
#include <Drawing/UpperToolViewController.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <Graphics/DrawingElement.hpp>
#include <Model/ComposedElement.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/Drawing.hpp>
#include <Model/TextElement.hpp>
#include <Model/ToolType.hpp>
#include <ProjectSettings/CameraDevices.hpp>
#include <ProjectSettingsView/ProjectSettingsTableViewController.hpp>
#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewImageToolbarViewController.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/PreviewViewController.hpp>
#include <Text/TextEditorViewController.hpp>
#include <Text/UpperToolViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <PreviewToolbarButton.hpp>

#include <GestureDriving.hpp>

#include <platform/media/CaptureSource.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/TextView.hpp>

#include <Common/Constants.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace journeys {

namespace {

bool atRest()
{
    return platform::ui::Animator::runningCount() == 0;
}

// A presented screen whose transition has ended: one that is still flying in clears what is typed into it.
bool appeared(const platform::ui::ViewController& screen)
{
    return screen.appearanceState() == platform::ui::ViewController::AppearanceState::appeared && atRest();
}

platform::ui::Button* addButtonOfRow(const composer_view::ComposerViewController& editor, int row)
{
    for (const auto& button : editor.simpleAddButtons()) {
        if (button && button->property("tag").toInt() == row) {
            return button;
        }
    }
    return nullptr;
}

// The row's add button and, in its menu, the option of that title; true once the menu shows.
bool pickFromMenuOfRow(
    RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row, const QString& option)
{
    platform::ui::Button* add = addButtonOfRow(editor, row);
    if (add == nullptr || !waitFor([&] { return add->isVisible() && add->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "no add button on row " << row;
        return false;
    }
    QTest::mouseClick(add, Qt::LeftButton);
    composer_view::ChooserTableViewController* menu = RunningJourneyApp::shownAddMenu(editor);
    if (menu == nullptr) {
        ADD_FAILURE() << "the add menu does not show for row " << row;
        return false;
    }
    app.clickAddOption(*menu, option);
    return true;
}

// The selected layer is a new one on that row.
bool addedOnRow(const composer_view::ComposerViewController& editor, std::size_t layersBefore, int row)
{
    const model::CompositionDocument document = editor.viewModel()->document();
    return document.composition.composedElements.size() == layersBefore + 1 && document.selectedComposedElement
        && document.selectedComposedElement->layerIndex == row;
}

} // namespace

bool addFileOnRow(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row, const QString& file)
{
    const std::size_t layersBefore = editor.viewModel()->document().composition.composedElements.size();
    const auto answer = answerNextFileDialog(file);
    return pickFromMenuOfRow(app, editor, row, QStringLiteral("Open the Document Picker"))
        && waitFor([&] { return addedOnRow(editor, layersBefore, row); });
}

namespace {

// The swatch of exactly that colour in a colour chooser's palettes, clicked; false when no palette shows it.
bool clickSwatchOf(QWidget& chooser, const QColor& color)
{
    for (QWidget* palette : chooser.findChildren<QWidget*>()) {
        if (!palette->isVisible() || qstrcmp(palette->metaObject()->className(), "color_view::PaletteView") != 0) {
            continue;
        }
        const QPixmap drawn = palette->grab();
        const QImage picture = drawn.toImage().convertToFormat(QImage::Format_RGB32);
        // The swatch's middle: the middle of the pixels it fills with its colour.
        QRect swatch;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == color.rgb()) {
                    swatch |= QRect(x, y, 1, 1);
                }
            }
        }
        if (!swatch.isNull()) {
            const QPointF middle = QPointF(swatch.center()) / drawn.devicePixelRatio();
            QTest::mouseClick(palette, Qt::LeftButton, {}, middle.toPoint());
            return true;
        }
    }
    return false;
}

// The text colour's button in the text editor, the swatch of `color` in the chooser it opens, and the chooser closed
// with Escape; true once the text editor takes the colour.
bool chooseTextColor(RunningJourneyApp& app, text::TextEditorViewController& textEditor, const QColor& color)
{
    text::UpperToolViewController& tools = textEditor.upperToolViewController();
    platform::ui::Button* button = tools.textColorButton();
    if (!waitFor([&] { return button->isVisible() && button->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "the text editor shows no text colour button";
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    platform::ui::ViewController* chooser = nullptr;
    if (!waitFor([&] {
            chooser = tools.presentedViewController();
            return chooser != nullptr && chooser->view()->isVisible() && appeared(*chooser);
        })) {
        ADD_FAILURE() << "the text colour button opens no colour chooser";
        return false;
    }
    writeScreenshots(app.window(), QStringLiteral("journey-text-colour-chooser"));
    if (!clickSwatchOf(*chooser->view(), color)) {
        // The chooser opens on the page it showed last: the palettes are its first.
        for (platform::ui::SegmentedControl* tabs : chooser->view()->findChildren<platform::ui::SegmentedControl*>()) {
            if (tabs->isVisible()) {
                QTest::mouseClick(tabs->segmentButton(0), Qt::LeftButton);
            }
        }
        waitFor([&] { return atRest(); });
    }
    if (!clickSwatchOf(*chooser->view(), color)) {
        ADD_FAILURE() << "the colour chooser shows no swatch of " << color.name().toStdString();
        return false;
    }
    if (!waitFor([&] { return tools.textColor().rgb() == color.rgb(); })) {
        ADD_FAILURE() << "a click on the swatch of " << color.name().toStdString() << " leaves the text colour at "
                      << tools.textColor().name().toStdString();
        return false;
    }
    QTest::keyClick(chooser->view(), Qt::Key_Escape);
    if (!waitFor([&] { return tools.presentedViewController() == nullptr && atRest(); })) {
        ADD_FAILURE() << "Escape does not close the colour chooser";
        return false;
    }
    return true;
}

} // namespace

bool addTextOnRow(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row, const QString& words,
    const std::optional<QColor>& color)
{
    const std::size_t layersBefore = editor.viewModel()->document().composition.composedElements.size();
    if (!pickFromMenuOfRow(app, editor, row, QStringLiteral("Add a New Text Element"))) {
        return false;
    }
    text::TextEditorViewController* textEditor = nullptr;
    if (!waitFor([&] {
            textEditor = dynamic_cast<text::TextEditorViewController*>(editor.presentedViewController());
            return textEditor != nullptr && textEditor->textView()->isVisible() && appeared(*textEditor);
        })) {
        ADD_FAILURE() << "the text editor does not open";
        return false;
    }
    textEditor->textView()->setFocus();
    QTest::keyClicks(textEditor->textView(), words);
    writeScreenshots(*editor.view()->window(), QStringLiteral("journey-text-editor"));
    if (color && !chooseTextColor(app, *textEditor, *color)) {
        return false;
    }
    QTest::mouseClick(textEditor->upperToolViewController().doneButton(), Qt::LeftButton);
    if (!waitFor(
            [&] { return editor.presentedViewController() == nullptr && addedOnRow(editor, layersBefore, row); })) {
        return false;
    }
    const model::CompositionDocument document = editor.viewModel()->document();
    const auto& added = document.selectedComposedElement;
    const model::TextElement* text = added ? added->element.textElement() : nullptr;
    if (color && (text == nullptr || text->textColor.rgb() != color->rgb())) {
        ADD_FAILURE() << "the text editor's Done leaves out the chosen colour " << color->name().toStdString();
        return false;
    }
    return true;
}

namespace {

// Whether a drawing's filled area meets each of three columns of its elements' bounding box (at a quarter, half and
// three quarters of its width) somewhere along the box's height.
struct ColumnsMet {
    bool quarter = false;
    bool half = false;
    bool threeQuarters = false;

    friend bool operator==(const ColumnsMet&, const ColumnsMet&) = default;
};

// Rows tried down a column: a stroke is many of them thick.
constexpr int rowsTried = 400;

bool columnMet(const std::vector<graphics::DrawingElementPointer>& elements, const graphics::BoundingBox& box, double x)
{
    for (int row = 0; row <= rowsTried; ++row) {
        const double y = box.minY + (box.maxY - box.minY) * row / rowsTried;
        if (std::any_of(elements.begin(), elements.end(),
                [x, y](const graphics::DrawingElementPointer& element) { return element->contains(x, y); })) {
            return true;
        }
    }
    return false;
}

// None when the drawing's elements cannot be read.
std::optional<ColumnsMet> columnsMet(const model::Drawing& drawing)
{
    const model::Drawing loaded = drawing::loadingElements(drawing);
    if (!loaded.elements) {
        return std::nullopt;
    }
    const std::vector<graphics::DrawingElementPointer> elements = drawing::drawingElements(loaded);
    graphics::BoundingBox box;
    for (const graphics::DrawingElementPointer& element : elements) {
        box = box.united(element->boundingBox());
    }
    if (box.isEmpty()) {
        return ColumnsMet {};
    }
    const auto column
        = [&](double fraction) { return columnMet(elements, box, box.minX + (box.maxX - box.minX) * fraction); };
    return ColumnsMet { column(0.25), column(0.5), column(0.75) };
}

::testing::AssertionResult columnsAre(const model::Drawing& drawing, const ColumnsMet& expected)
{
    const std::optional<ColumnsMet> met = columnsMet(drawing);
    if (!met) {
        return ::testing::AssertionFailure() << "the drawing's elements cannot be read";
    }
    const auto yesNo = [](bool value) { return value ? "yes" : "no"; };
    return (*met == expected ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
        << "the drawing's filled area meets the column at a quarter of its width: " << yesNo(met->quarter)
        << ", halfway: " << yesNo(met->half) << ", at three quarters: " << yesNo(met->threeQuarters);
}

::testing::AssertionResult wholeAcross(const model::Drawing& drawing)
{
    return columnsAre(drawing, { true, true, true });
}

// The frame the drawing editor shows, as its store holds it.
model::Drawing shownDrawing(const drawing::DrawingViewController& drawingEditor)
{
    const model::DrawingSequenceDocument document = drawingEditor.store()->model().document;
    return document.drawingSequence.drawings.at(static_cast<std::size_t>(document.selectedDrawingIndex));
}

void dragAcrossCanvas(QWidget* canvas, const CanvasDrag& drag)
{
    const auto at = [canvas](QPointF fraction) {
        return QPoint(
            static_cast<int>(canvas->width() * fraction.x()), static_cast<int>(canvas->height() * fraction.y()));
    };
    platform::ui::testing::mouseDrag(canvas, at(drag.from), at(drag.to), Qt::LeftButton, 8);
}

// The eraser picked from its tool button and dragged across the stroke; true once the stroke is cut in two.
bool eraseAcross(drawing::DrawingViewController& drawingEditor, const CanvasDrag& drag)
{
    // The cut means something only for a stroke that was whole across its middle.
    if (!waitFor([&] { return static_cast<bool>(wholeAcross(shownDrawing(drawingEditor))); })) {
        ADD_FAILURE() << "before the eraser: " << wholeAcross(shownDrawing(drawingEditor)).message();
        return false;
    }
    const std::optional<std::size_t> position = drawing::toolBarPosition(model::DrawingToolType::eraser);
    platform::ui::Button* eraser
        = position ? drawingEditor.lowerToolViewController()->toolButtons().at(*position) : nullptr;
    if (eraser == nullptr || !waitFor([&] { return eraser->isVisible() && eraser->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "no eraser in the drawing editor's tool bar";
        return false;
    }
    QTest::mouseClick(eraser, Qt::LeftButton);
    if (!waitFor(
            [&] { return drawingEditor.store()->model().document.selectedTool == model::DrawingToolType::eraser; })) {
        ADD_FAILURE() << "the eraser's button does not pick the eraser";
        return false;
    }
    dragAcrossCanvas(drawingEditor.canvasViewController()->overlayView(), drag);
    const bool cut = waitFor([&] { return static_cast<bool>(cutInTwo(shownDrawing(drawingEditor))); });
    EXPECT_TRUE(cutInTwo(shownDrawing(drawingEditor))) << "in the drawing editor, after the eraser";
    return cut;
}

// The cut undone with Ctrl+Z and done again with Ctrl+Shift+Z, the keys a desktop user reaches for; true once the
// stroke is cut in two again.
bool undoAndRedoTheCut(drawing::DrawingViewController& drawingEditor)
{
    QWidget* canvas = drawingEditor.canvasViewController()->overlayView();
    platform::testing::keyClickActive(canvas, Qt::Key_Z, Qt::ControlModifier);
    if (!waitFor([&] { return static_cast<bool>(wholeAcross(shownDrawing(drawingEditor))); })) {
        ADD_FAILURE() << "after Ctrl+Z: " << wholeAcross(shownDrawing(drawingEditor)).message();
        return false;
    }
    platform::testing::keyClickActive(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    const bool cut = waitFor([&] { return static_cast<bool>(cutInTwo(shownDrawing(drawingEditor))); });
    EXPECT_TRUE(cutInTwo(shownDrawing(drawingEditor))) << "after Ctrl+Shift+Z";
    return cut;
}

} // namespace

::testing::AssertionResult cutInTwo(const model::Drawing& drawing)
{
    return columnsAre(drawing, { true, false, true });
}

bool addDrawingOnRow(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row,
    const CanvasDrag& stroke, const std::optional<CanvasDrag>& eraser)
{
    const std::size_t layersBefore = editor.viewModel()->document().composition.composedElements.size();
    if (!pickFromMenuOfRow(app, editor, row, QStringLiteral("Create a New Animation"))) {
        return false;
    }
    drawing::DrawingViewController* drawingEditor = nullptr;
    if (!waitFor([&] {
            drawingEditor = dynamic_cast<drawing::DrawingViewController*>(editor.presentedViewController());
            return drawingEditor != nullptr && drawingEditor->canvasViewController() != nullptr
                && drawingEditor->canvasViewController()->overlayView()->isVisible() && appeared(*drawingEditor);
        })) {
        ADD_FAILURE() << "the drawing editor does not open";
        return false;
    }
    dragAcrossCanvas(drawingEditor->canvasViewController()->overlayView(), stroke);
    writeScreenshots(*editor.view()->window(), QStringLiteral("journey-drawing-editor"));
    if (eraser) {
        if (!eraseAcross(*drawingEditor, *eraser) || !undoAndRedoTheCut(*drawingEditor)) {
            return false;
        }
        writeScreenshots(*editor.view()->window(), QStringLiteral("journey-drawing-editor-erased"));
    }
    QTest::mouseClick(drawingEditor->upperToolViewController()->doneButton(), Qt::LeftButton);
    return waitFor(
        [&] { return editor.presentedViewController() == nullptr && addedOnRow(editor, layersBefore, row); });
}

namespace {

// The canvas drawing the same picture twice: nothing but the GPU's rounding between them.
constexpr FrameTolerance sameCanvas { 3, 10 };

// Waits until the canvas shows the composition as `expected` does; the mismatch left, written among the test
// artifacts as <name>-…, when it never does.
::testing::AssertionResult canvasComesBackTo(
    const composer_view::ComposerViewController& editor, const QImage& expected, const QString& name)
{
    if (waitFor([&] { return static_cast<bool>(picturesAlike(compositionOnCanvas(editor), expected, sameCanvas, {})); },
            30s)) {
        return ::testing::AssertionSuccess();
    }
    return picturesAlike(compositionOnCanvas(editor), expected, sameCanvas, name);
}

} // namespace

bool deleteAndRestoreSelectedLayer(
    composer_view::ComposerViewController& editor, const QRectF& area, const QColor& color)
{
    const model::CompositionDocument before = editor.viewModel()->document();
    if (!before.selectedComposedElement) {
        ADD_FAILURE() << "no layer is selected";
        return false;
    }
    const auto shown = [&] {
        const QImage canvas = compositionOnCanvas(editor);
        return !canvas.isNull() && deltaE(meanColor(canvas, partOf(canvas, area)), color) < 15;
    };
    if (!waitFor(shown)) {
        ADD_FAILURE() << "the canvas never draws the selected layer's " << color.name().toStdString()
                      << " where it lies";
        return false;
    }
    const QImage canvasBefore = compositionOnCanvas(editor);
    const auto layers = [&editor] { return editor.viewModel()->document().composition.composedElements; };
    const std::size_t count = before.composition.composedElements.size();
    platform::testing::keyClickActive(editor.view(), Qt::Key_Delete);
    if (!waitFor([&] { return layers().size() == count - 1; })) {
        ADD_FAILURE() << "Delete leaves the selected layer in the project";
        return false;
    }
    if (!waitFor([&] { return !shown(); }, 30s)) {
        ADD_FAILURE() << "Delete takes the layer out of the project, but the canvas still draws it";
        return false;
    }
    platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
    if (!waitFor([&] { return layers() == before.composition.composedElements; })) {
        ADD_FAILURE() << "Ctrl+Z does not bring the deleted layer back as it was";
        return false;
    }
    const ::testing::AssertionResult canvas
        = canvasComesBackTo(editor, canvasBefore, QStringLiteral("canvas-after-delete-undone"));
    EXPECT_TRUE(canvas) << "Ctrl+Z brings the layer back in the project, but the canvas does not draw it as before";
    return static_cast<bool>(canvas);
}

bool undoWheelScroll(composer_view::ComposerViewController& editor, int notches)
{
    const model::CompositionDocument before = editor.viewModel()->document();
    const QImage canvasBefore = compositionOnCanvas(editor);
    if (canvasBefore.isNull()) {
        ADD_FAILURE() << "the canvas shows no composition";
        return false;
    }
    QWidget* strip = &editor.timelineViewController().scrollView();
    const QPointF at(strip->width() / 2.0, strip->height() / 2.0);
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
    }
    const auto playhead = [&editor] { return editor.viewModel()->document().playheadTick; };
    if (!waitFor([&] { return playhead() > before.playheadTick; })) {
        ADD_FAILURE() << "the wheel over the timeline leaves the playhead at tick " << playhead();
        return false;
    }
    if (!waitFor([&] {
            return !static_cast<bool>(picturesAlike(compositionOnCanvas(editor), canvasBefore, sameCanvas, {}));
        })) {
        ADD_FAILURE() << "the wheel takes the playhead from tick " << before.playheadTick << " to " << playhead()
                      << ", but the canvas still shows the moment before";
        return false;
    }
    const std::int64_t scrolled = playhead();
    platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
    if (!waitFor([&] { return playhead() != scrolled && !editor.viewModel()->state().hasScratchState(); })) {
        ADD_FAILURE() << "Ctrl+Z after the wheel's scroll leaves the playhead at tick " << scrolled;
        return false;
    }
    if (playhead() != before.playheadTick) {
        ADD_FAILURE() << "one Ctrl+Z takes the playhead to tick " << playhead() << ", not back to "
                      << before.playheadTick << " from " << scrolled << ": the burst of " << notches
                      << " notches was recorded as more than one step";
        return false;
    }
    EXPECT_EQ(editor.viewModel()->document(), before)
        << "Ctrl+Z after the wheel's scroll changes more than the scroll took";
    const ::testing::AssertionResult canvas
        = canvasComesBackTo(editor, canvasBefore, QStringLiteral("canvas-after-scroll-undone"));
    EXPECT_TRUE(canvas) << "Ctrl+Z puts the playhead back, but the canvas still shows the moment scrolled to";
    return static_cast<bool>(canvas);
}

namespace {

bool durationPanelClosed(const composer_view::ComposerViewController& editor)
{
    const composer_view::ComposedElementDurationViewController& panel = editor.durationViewController();
    return !panel.isVisible() && panel.touchReportingView() == nullptr;
}

bool durationPanelOpen(const composer_view::ComposerViewController& editor)
{
    const composer_view::ComposedElementDurationViewController& panel = editor.durationViewController();
    return panel.isVisible() && panel.durationLabeledSlider().isVisible() && atRest();
}

} // namespace

bool undoLayerWithItsDurationPanel(composer_view::ComposerViewController& editor)
{
    if (!waitFor([&] { return durationPanelOpen(editor); })) {
        ADD_FAILURE() << "the new picture's duration panel does not open";
        return false;
    }
    const std::size_t layers = editor.viewModel()->document().composition.composedElements.size();
    platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
    if (!waitFor([&] { return editor.viewModel()->document().composition.composedElements.size() == layers - 1; })) {
        ADD_FAILURE() << "Ctrl+Z does not take the new picture away";
        return false;
    }
    if (!waitFor([&] { return durationPanelClosed(editor) && atRest(); }, 10s)) {
        ADD_FAILURE() << "Ctrl+Z takes the new picture away, but its duration panel stays open without its layer";
        return false;
    }
    return true;
}

bool playWithTheDurationPanelOpen(composer_view::ComposerViewController& editor)
{
    if (!waitFor([&] { return durationPanelOpen(editor); })) {
        ADD_FAILURE() << "the new picture's duration panel does not open";
        return false;
    }
    platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    if (!waitFor([&] { return editor.isPlaying(); })) {
        ADD_FAILURE() << "Space does not start the editor's playback";
        return false;
    }
    // Closed while it plays: playback that ends by itself brings the chrome back and would hide a panel left open.
    bool closedWhilePlaying = false;
    waitFor([&] {
        closedWhilePlaying = editor.isPlaying() && durationPanelClosed(editor);
        return closedWhilePlaying || !editor.isPlaying();
    });
    EXPECT_TRUE(closedWhilePlaying) << "the duration panel stays open over the playing composition once playback "
                                       "starts: it did not close with the editing chrome";
    if (editor.isPlaying()) {
        platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
    }
    const bool stopped = waitFor(
        [&] { return !editor.isPlaying() && editor.lowerToolViewController().playButton()->isEnabled() && atRest(); });
    EXPECT_TRUE(stopped) << "Space again does not stop the editor's playback";
    return closedWhilePlaying && stopped;
}

bool askForTheCameraWithoutOne(RunningJourneyApp& app, composer_view::ComposerViewController& editor, int row)
{
    // The synthetic camera, reporting no devices: the application's camera list as on a machine without one, the
    // usual list back afterwards.
    auto& cameras = project_settings::CameraDevices::shared();
    cameras.discover(platform::media::SyntheticCaptureSource({}, true));
    const std::shared_ptr<void> restore(nullptr, [&cameras](void*) { cameras.discover(); });
    const std::size_t layers = editor.viewModel()->document().composition.composedElements.size();
    if (!pickFromMenuOfRow(app, editor, row, QStringLiteral("Add the Camera"))) {
        return false;
    }
    QPointer<QMessageBox> notice;
    if (!waitFor([&] { return (notice = visibleAlert()) != nullptr; })) {
        ADD_FAILURE() << "\"Add the Camera\" without a camera shows no notice";
        return false;
    }
    const QString message = common::localizedString(composer_view::ComposerViewController::noCameraMessageKey);
    EXPECT_EQ(notice->text(), message);
    const bool titled = notice->windowTitle() == QStringLiteral("Please Note");
    EXPECT_TRUE(titled) << "a missing camera is no failure, but its notice is titled \""
                        << notice->windowTitle().toStdString() << "\"";
    writeScreenshots(app.window(), QStringLiteral("journey-no-camera-notice"));
    if (!answerAlert()) {
        ADD_FAILURE() << "the notice of a missing camera cannot be answered";
        return false;
    }
    const bool nothingAdded = editor.viewModel()->document().composition.composedElements.size() == layers;
    EXPECT_TRUE(nothingAdded) << "\"Add the Camera\" without a camera added a layer";
    return titled && nothingAdded;
}

bool shortenSelectedLayer(composer_view::ComposerViewController& editor, int seconds)
{
    const auto duration = [&editor] {
        const auto& selected = editor.viewModel()->document().selectedComposedElement;
        return selected ? selected->duration() : 0;
    };
    const std::int64_t target = seconds * static_cast<std::int64_t>(common::Constants::ticksPerSecond);
    composer_view::ComposedElementDurationViewController& panel = editor.durationViewController();
    platform::ui::Button* minus = panel.durationLabeledSlider().decrementButton();
    while (duration() > target) {
        const std::int64_t before = duration();
        if (!waitFor([&] { return panel.isVisible() && minus->isVisible() && minus->isEnabled() && atRest(); })) {
            ADD_FAILURE() << "no duration panel for the selected layer";
            return false;
        }
        QTest::mouseClick(minus, Qt::LeftButton);
        if (!waitFor([&] { return duration() < before; })) {
            ADD_FAILURE() << "the layer does not get shorter";
            return false;
        }
    }
    return duration() == target;
}

bool movePlayheadPast(composer_view::ComposerViewController& editor, std::int64_t tick)
{
    while (editor.viewModel()->document().playheadTick < tick) {
        if (!movePlayheadLater(editor, 1)) {
            return false;
        }
    }
    return true;
}

bool movePlayheadLater(composer_view::ComposerViewController& editor, int notches)
{
    QWidget* strip = &editor.timelineViewController().scrollView();
    const std::int64_t before = editor.viewModel()->document().playheadTick;
    const QPointF at(strip->width() / 2.0, strip->height() / 2.0);
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
    }
    return waitFor([&] { return editor.viewModel()->document().playheadTick > before && atRest(); });
}

namespace {

// The selected layer's element tools screen, opened from the editor's tool button of that tool.
composer_tools::ComposerToolsViewController* openElementTool(
    composer_view::ComposerViewController& editor, composer_tools::ComposedElementToolType type)
{
    const auto& buttons = editor.lowerToolViewController().toolButtons();
    const auto index = static_cast<std::size_t>(composer_tools::rawValue(type));
    if (buttons.size() <= index
        || !waitFor([&] { return buttons[index]->isVisible() && buttons[index]->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "no tool button " << index;
        return nullptr;
    }
    QTest::mouseClick(buttons[index], Qt::LeftButton);
    composer_tools::ComposerToolsViewController* tools = nullptr;
    if (!waitFor([&] {
            tools = dynamic_cast<composer_tools::ComposerToolsViewController*>(editor.presentedViewController());
            return tools != nullptr && tools->canvasViewController() != nullptr && tools->activeToolType() == type
                && appeared(*tools);
        })) {
        ADD_FAILURE() << "the element tool " << index << " does not open";
        return nullptr;
    }
    return tools;
}

std::vector<QUuid> layerIds(const composer_view::ComposerViewController& editor)
{
    std::vector<QUuid> ids;
    for (const model::ComposedElement& layer : editor.viewModel()->document().composition.composedElements) {
        ids.push_back(layer.id);
    }
    return ids;
}

// The tools screen's Done; true once the editor is back with the layers it had when the tools opened
// (`layersBefore`) and its selected layer shows the edit.
bool finishElementTool(composer_view::ComposerViewController& editor,
    composer_tools::ComposerToolsViewController& tools, const std::vector<QUuid>& layersBefore,
    const std::function<bool(const model::ComposedElement&)>& edited)
{
    QTest::mouseClick(tools.upperToolViewController()->doneButton(), Qt::LeftButton);
    const bool back = waitFor([&] { return editor.presentedViewController() == nullptr && atRest(); });
    EXPECT_TRUE(back) << "Done does not close the element tools";
    const bool sameLayers = layerIds(editor) == layersBefore;
    EXPECT_TRUE(sameLayers) << "after the element tools' Done the editor has " << layerIds(editor).size()
                            << " layers where it had " << layersBefore.size() << " (or others)";
    return back && sameLayers && waitFor([&] {
        const auto& selected = editor.viewModel()->document().selectedComposedElement;
        return selected && edited(*selected) && atRest();
    });
}

// A point of the layer's picture (fractions of it) on the tools screen's canvas.
QPoint onPicture(const composer_tools::ComposerToolsViewController& tools, QPointF point)
{
    return tools.canvasViewController()->viewToUntransformedImageTransform().inverted().map(point).toPoint();
}

template <class Screen> Screen* childScreen(const platform::ui::ViewController& parent)
{
    for (const auto& child : parent.children()) {
        if (auto* found = dynamic_cast<Screen*>(child.get())) {
            return found;
        }
        if (auto* found = childScreen<Screen>(*child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

namespace {

// A key typed into the window, which hands it to whichever widget has the keyboard, as a user's key.
void typeIntoWindow(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// A click through the window on the middle of `control`, which moves the keyboard as a user's click does.
void clickThroughWindow(QWidget& control)
{
    QWidget* window = control.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control.mapTo(window, control.rect().center()));
}

const char* toolName(std::optional<composer_tools::ComposedElementToolType> type)
{
    return !type                                                   ? "no tool"
        : *type == composer_tools::ComposedElementToolType::chroma ? "the chroma tool"
        : *type == composer_tools::ComposedElementToolType::crop   ? "the crop tool"
                                                                   : "the mask tool";
}

// After a click on the chroma tool's Enabled switch (a control that takes no keyboard), the tools screen's keys
// still reach it, not the editor below: 2 switches to the crop tool, 1 back, Ctrl+Z takes the click back and
// Ctrl+Shift+Z puts it again, the editor's project untouched. Keying is on at the end.
bool toolKeysAfterTheEnabledSwitch(
    composer_view::ComposerViewController& editor, composer_tools::ComposerToolsViewController& tools)
{
    auto* panel = childScreen<composer_tools::ChromaToolViewController>(tools);
    platform::ui::Switch* enabled = panel == nullptr ? nullptr : panel->enabledSwitch();
    if (enabled == nullptr || !waitFor([&] { return enabled->isVisible() && enabled->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "the chroma tool shows no Enabled switch";
        return false;
    }
    const auto keyed = [&tools] {
        const auto& filter = tools.store()->model().document.composedElement.chromaFilter;
        return filter && filter->enabled();
    };
    const auto onOff = [](bool on) { return on ? "on" : "off"; };
    const model::CompositionDocument editorBefore = editor.viewModel()->document();
    QWidget& window = *tools.view()->window();
    // The tool may key a green screen by itself when it opens: the click then turns keying off.
    const bool keyedBefore = keyed();
    clickThroughWindow(*enabled);
    if (!waitFor([&] { return keyed() != keyedBefore; }, 10s)) {
        ADD_FAILURE() << "a click on the chroma tool's Enabled switch leaves keying " << onOff(keyedBefore);
        return false;
    }
    const auto editorUntouched = [&](const char* keys) {
        const bool untouched = editor.viewModel()->document().composition == editorBefore.composition;
        EXPECT_TRUE(untouched) << keys << " on the element tools changed the editor's project below them";
        return untouched;
    };
    const auto activeTool = [&tools] { return toolName(tools.activeToolType()); };
    // Both keys are tried whatever the first does, so that a failure tells where each of them went.
    typeIntoWindow(window, Qt::Key_2);
    bool keysReached = waitFor(
        [&] { return tools.activeToolType() == composer_tools::ComposedElementToolType::crop && atRest(); }, 10s);
    if (!keysReached) {
        ADD_FAILURE() << "after a click on the chroma tool's Enabled switch, the key 2 leaves the element tools on "
                      << activeTool() << " instead of the crop tool: the tools screen does not have the keyboard";
        editorUntouched("2");
    } else {
        typeIntoWindow(window, Qt::Key_1);
        if (!waitFor(
                [&] { return tools.activeToolType() == composer_tools::ComposedElementToolType::chroma && atRest(); },
                10s)) {
            ADD_FAILURE() << "the key 1 leaves the element tools on " << activeTool()
                          << " instead of bringing back the chroma tool";
            return false;
        }
    }
    typeIntoWindow(window, Qt::Key_Z, Qt::ControlModifier);
    if (!waitFor([&] { return keyed() == keyedBefore; }, 10s)) {
        ADD_FAILURE() << "after a click on the chroma tool's Enabled switch, Ctrl+Z leaves keying "
                      << onOff(!keyedBefore) << ": the undo does not reach the element tools";
        editorUntouched("Ctrl+Z");
        return false;
    }
    if (!keysReached) {
        return false;
    }
    typeIntoWindow(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    if (!waitFor([&] { return keyed() != keyedBefore; }, 10s)) {
        ADD_FAILURE() << "Ctrl+Shift+Z on the element tools does not put the switch's click again";
        return false;
    }
    if (!keyed()) {
        clickThroughWindow(*enabled);
        if (!waitFor(keyed, 10s)) {
            ADD_FAILURE() << "a click on the chroma tool's Enabled switch does not turn keying on";
            return false;
        }
    }
    return editorUntouched("2, 1, Ctrl+Z and Ctrl+Shift+Z");
}

// A click on a control of the active tool's panel, one that takes the keyboard, then the key of the tool `away` (its
// panel hides the control), Ctrl+Z and the key of the tool it was on: the tools screen answers each key, and the
// editor's project below stays as it was. When given, Ctrl+Z once more must then take the click's edit back.
bool toolKeysAfterClicking(composer_view::ComposerViewController& editor,
    composer_tools::ComposerToolsViewController& tools, QWidget& control, const char* controlName,
    composer_tools::ComposedElementToolType away, const std::function<bool()>& clickUndone = {})
{
    using composer_tools::ComposedElementToolType;
    const std::optional<ComposedElementToolType> panelTool = tools.activeToolType();
    if (!panelTool || !waitFor([&] { return control.isVisible() && control.isEnabled() && atRest(); })) {
        ADD_FAILURE() << controlName << " does not show";
        return false;
    }
    const model::CompositionDocument editorBefore = editor.viewModel()->document();
    QWidget& window = *tools.view()->window();
    clickThroughWindow(control);
    const auto toolKey
        = [](ComposedElementToolType type) { return static_cast<Qt::Key>(Qt::Key_1 + composer_tools::rawValue(type)); };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ComposedElementToolType tool;
    } steps[] = {
        { "the other tool's number", toolKey(away), Qt::NoModifier, away },
        { "Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, away },
        { "the panel's tool's number", toolKey(*panelTool), Qt::NoModifier, *panelTool },
    };
    bool answered = true;
    for (const auto& step : steps) {
        typeIntoWindow(window, step.key, step.modifiers);
        if (!waitFor([&] { return tools.activeToolType() == step.tool && atRest(); }, 10s)) {
            ADD_FAILURE() << "after a click on " << controlName << ", " << step.name << " leaves the element tools on "
                          << toolName(tools.activeToolType()) << " instead of " << toolName(step.tool);
            answered = false;
            break;
        }
    }
    if (answered && clickUndone) {
        typeIntoWindow(window, Qt::Key_Z, Qt::ControlModifier);
        answered = waitFor(clickUndone, 10s);
        EXPECT_TRUE(answered) << "Ctrl+Z does not take back the click on " << controlName;
    }
    const bool untouched = editor.viewModel()->document().composition == editorBefore.composition;
    EXPECT_TRUE(untouched) << "keys typed on the element tools after a click on " << controlName
                           << " changed the editor's project below them";
    return answered && untouched;
}

} // namespace

bool keySelectedLayer(composer_view::ComposerViewController& editor, double x, double y)
{
    const std::vector<QUuid> layersBefore = layerIds(editor);
    composer_tools::ComposerToolsViewController* tools
        = openElementTool(editor, composer_tools::ComposedElementToolType::chroma);
    if (tools == nullptr || !toolKeysAfterTheEnabledSwitch(editor, *tools)) {
        return false;
    }
    const auto filter = [tools] { return tools->store()->model().document.composedElement.chromaFilter; };
    auto* panel = childScreen<composer_tools::ChromaToolViewController>(*tools);
    const auto keyedBefore = filter();
    if (panel == nullptr
        || !toolKeysAfterClicking(editor, *tools, *panel->sensitivitySlider(), "the chroma tool's Sensitivity slider",
            composer_tools::ComposedElementToolType::crop, [&] { return filter() == keyedBefore; })) {
        return false;
    }
    QTest::mouseClick(tools->canvasViewController()->overlayView(), Qt::LeftButton, {}, onPicture(*tools, { x, y }));
    const bool keyed = waitFor([&] { return filter() && filter()->enabled(); }, 10s);
    EXPECT_TRUE(keyed) << "keying is on";
    writeScreenshots(*editor.view()->window(), QStringLiteral("journey-chroma-tool"));
    return finishElementTool(editor, *tools, layersBefore,
        [](const model::ComposedElement& layer) { return layer.chromaFilter && layer.chromaFilter->enabled(); });
}

bool cropSelectedLayerRight(composer_view::ComposerViewController& editor, double right)
{
    const std::vector<QUuid> layersBefore = layerIds(editor);
    composer_tools::ComposerToolsViewController* tools
        = openElementTool(editor, composer_tools::ComposedElementToolType::crop);
    auto* panel = tools == nullptr ? nullptr : childScreen<composer_tools::CropToolViewController>(*tools);
    if (panel == nullptr
        || !toolKeysAfterClicking(editor, *tools, *panel->resetButton(), "the crop tool's Reset button",
            composer_tools::ComposedElementToolType::mask)) {
        return false;
    }
    // The frame's bottom right corner, dragged left along the picture's bottom edge.
    const QTransform toView = tools->canvasViewController()->viewToTransformedImageTransform().inverted();
    platform::ui::testing::mouseDrag(tools->canvasViewController()->overlayView(), toView.map(QPointF(1, 1)).toPoint(),
        toView.map(QPointF(right, 1)).toPoint(), Qt::LeftButton, 8);
    const auto insets = [tools] { return tools->store()->model().document.composedElement.cropInsets; };
    const bool cropped = waitFor([&] { return insets() && std::abs(insets()->right - right) < 0.02; }, 10s);
    EXPECT_TRUE(cropped) << "the crop's right edge follows the drag";
    writeScreenshots(*editor.view()->window(), QStringLiteral("journey-crop-tool"));
    return cropped && finishElementTool(editor, *tools, layersBefore, [](const model::ComposedElement& layer) {
        return layer.cropInsets.has_value();
    });
}

namespace {

// Each shown control of the mask panel (Clear, Invert, People, Subject) shows its whole title on one line, uncut by
// the panel around it, in the label colour of the appearance shown (not the other's, which the panel's background
// swallows).
void expectMaskControlTitlesFit(const composer_tools::MaskToolViewController& panel, const QString& screenshot)
{
    for (const common::LabeledImageButtonView* control :
        { panel.clearButton(), panel.invertButton(), panel.peopleButton(), panel.subjectButton() }) {
        if (control == nullptr || !control->isVisible()) {
            continue;
        }
        const QLabel* title = control->titleLabel();
        const QFontMetrics metrics = title->fontMetrics();
        const int advance = metrics.horizontalAdvance(title->text());
        SCOPED_TRACE(screenshot.toStdString() + ": " + title->text().toStdString());
        EXPECT_LE(advance, title->contentsRect().width());
        EXPECT_GE(title->contentsRect().height(), metrics.height());
        const QRect unclipped = title->visibleRegion().boundingRect();
        EXPECT_GE(unclipped.width(), advance) << "the panel around it cuts the title";
        EXPECT_GE(unclipped.height(), metrics.height()) << "the panel around it cuts the title";
        const auto labelColour = platform::ui::namedColor(QStringLiteral("standardLabel"));
        ASSERT_TRUE(labelColour.has_value());
        EXPECT_EQ(title->palette().color(QPalette::WindowText), *labelColour);
        EXPECT_EQ(control->button()->tintColor(), *labelColour);
    }
}

} // namespace

bool maskRectangleOfSelectedLayer(composer_view::ComposerViewController& editor, const QRectF& area)
{
    const std::vector<QUuid> layersBefore = layerIds(editor);
    composer_tools::ComposerToolsViewController* tools
        = openElementTool(editor, composer_tools::ComposedElementToolType::mask);
    if (tools == nullptr) {
        return false;
    }
    auto* panel = childScreen<composer_tools::MaskToolViewController>(*tools);
    const auto rectangle = static_cast<std::size_t>(model::MaskToolType::rectangle);
    if (panel == nullptr || panel->toolButtons().size() <= rectangle) {
        ADD_FAILURE() << "no rectangle in the mask tool's panel";
        return false;
    }
    if (!toolKeysAfterClicking(editor, *tools, *panel->toolButtons()[rectangle],
            "the rectangle in the mask tool's subtools", composer_tools::ComposedElementToolType::chroma)) {
        return false;
    }
    platform::ui::testing::mouseDrag(tools->canvasViewController()->overlayView(), onPicture(*tools, area.topLeft()),
        onPicture(*tools, area.bottomRight()), Qt::LeftButton, 8);
    const bool masked
        = waitFor([&] { return tools->store()->model().document.composedElement.maskLoadable != nullptr; }, 30s);
    EXPECT_TRUE(masked) << "the rectangle is cut out of the layer";
    // The control titles are checked in the real window, at its own size and at full HD, in both appearances.
    writeScreenshots(*editor.view()->window(), QStringLiteral("journey-mask-tool"),
        [panel](const QString& screenshot) { expectMaskControlTitlesFit(*panel, screenshot); });
    return masked && finishElementTool(editor, *tools, layersBefore, [](const model::ComposedElement& layer) {
        return layer.maskLoadable != nullptr;
    });
}

bool chooseCaptureType(composer_view::ComposerViewController& editor, int mediaType, const QString& screenshots)
{
    QTest::mouseClick(editor.upperToolViewController().settingsButton(), Qt::LeftButton);
    project_settings_view::ProjectSettingsTableViewController* settings = nullptr;
    if (!waitFor([&] {
            auto* navigation = dynamic_cast<platform::ui::NavigationController*>(editor.presentedViewController());
            settings = navigation == nullptr ? nullptr
                                             : dynamic_cast<project_settings_view::ProjectSettingsTableViewController*>(
                                                 navigation->topViewController());
            return settings != nullptr && settings->mediaTypeSegmentedControl() != nullptr && atRest();
        })) {
        ADD_FAILURE() << "the project settings do not open";
        return false;
    }
    if (!screenshots.isEmpty()) {
        writeScreenshots(*editor.view()->window(), screenshots);
    }
    QTest::mouseClick(settings->mediaTypeSegmentedControl()->segmentButton(mediaType), Qt::LeftButton);
    QTest::keyClick(settings->titleTextField(), Qt::Key_Escape);
    return waitFor([&] { return editor.presentedViewController() == nullptr && atRest(); });
}

bool exportFromEditor(composer_view::ComposerViewController& editor, const QString& target)
{
    platform::ui::Button* capture = editor.upperToolViewController().captureButton();
    if (!waitFor([&] { return capture->isVisible() && capture->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "the capture button is not there";
        return false;
    }
    QTest::mouseClick(capture, Qt::LeftButton);
    record::PreviewViewController* preview = nullptr;
    if (!waitFor(
            [&] {
                preview = dynamic_cast<record::PreviewViewController*>(editor.presentedViewController());
                return preview != nullptr
                    && previewButtonsOf(preview->toolbarViewController().get()).toolbar != nullptr;
            },
            5min)) {
        ADD_FAILURE() << "no preview of the export";
        return false;
    }
    const PreviewButtons buttons = previewButtonsOf(preview->toolbarViewController().get());
    if (!closeReadySheet(*buttons.toolbar)) {
        ADD_FAILURE() << "no ready sheet over the preview";
        return false;
    }
    const bool saved = saveThroughShareSheet(buttons.share, target);
    EXPECT_TRUE(saved) << "the export is saved through the share sheet";
    writeScreenshots(*editor.view()->window(), QStringLiteral("journey-editor-preview-") + QFileInfo(target).suffix());
    const bool back = leavePreview(
        buttons.done, [&] { return editor.presentedViewController() == nullptr && !editor.isRecording(); });
    EXPECT_TRUE(back) << "Done goes back to the editor";
    return saved && back;
}

std::optional<model::ComposedElement> layerWithId(const composer_view::ComposerViewController& editor, const QUuid& id)
{
    const model::CompositionDocument document = editor.viewModel()->document();
    const auto& layers = document.composition.composedElements;
    const auto found = std::find_if(
        layers.begin(), layers.end(), [&id](const model::ComposedElement& layer) { return layer.id == id; });
    return found == layers.end() ? std::nullopt : std::optional<model::ComposedElement>(*found);
}

composer_view::ComposerViewController* reopenFromTheGallery(
    RunningJourneyApp& app, composer_view::ComposerViewController& editor)
{
    const auto atRest = [] { return platform::ui::Animator::runningCount() == 0; };
    platform::ui::Button* back = editor.upperToolViewController().backButton();
    if (!waitFor([&] { return back->isVisible() && back->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "the editor shows no Back button";
        return nullptr;
    }
    // Held weakly: the editor that opens next may be made where this one was.
    const QPointer<composer_view::ComposerViewController> left(&editor);
    QTest::mouseClick(back, Qt::LeftButton);
    gallery_view::GalleryCollectionViewCell* card = nullptr;
    if (!waitFor([&] {
            card = app.gallery().galleryCollectionViewController().cellForItem(0);
            return app.navigation().topViewController() == &app.gallery() && card != nullptr
                && card->mainView()->isVisible() && atRest();
        })) {
        ADD_FAILURE() << "Back does not show the project's card in the gallery";
        return nullptr;
    }
    QTest::mouseClick(card->mainView(), Qt::LeftButton, {}, card->mainView()->rect().center());
    composer_view::ComposerViewController* reopened = app.readyEditor();
    if (reopened == nullptr || reopened == left.data()) {
        ADD_FAILURE() << "the project's card does not open it in the editor again";
        return nullptr;
    }
    return reopened;
}

} // namespace journeys
