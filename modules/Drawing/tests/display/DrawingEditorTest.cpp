// The drawing editor as a user works it: strokes with the mouse and a pen, undo keys, Done, the writes to the
// object store on a virtual clock, ghosts, playback and screenshots, over a generated five-frame sequence in
// the shared store.
#include "support/EditorFixture.hpp"

#include <AppearanceFollowing.hpp>

#include <Graphics/ShapeOperations.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <QMessageBox>
#include <QTabletEvent>

namespace {

using namespace drawing;
using namespace drawing_test;

class DrawingEditorTest : public EditorFixture {
protected:
    // A stored sequence whose frames hold a red square each, side by side, so that ghosts and played frames show
    // apart on the screenshots.
    static model::DrawingSequenceDocument squaresSideBySide(int count)
    {
        auto document = storedDocument(count);
        auto& frames = document.drawingSequence.drawings;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            frames[index] = committingElements(
                frames[index], Wrappers { square(static_cast<double>(index) * 45 - 200, -20, 40, Qt::red) });
        }
        PersistentStore::shared().updateDrawingSequenceDocument(document, drawingStoreDataProvider(), std::nullopt);
        return document;
    }

    // Whether the GPU view shows the square of that frame of `squaresSideBySide` in its middle.
    static bool showsSquareOf(metal_globals::RenderableMTKView& view, const CanvasViewController& canvas, int index)
    {
        const QPointF middle = canvas.canvasToViewTransform().map(QPointF(index * 45 - 180, 0));
        // The raw channels: a see-through view holds straight colour, which the image would take as premultiplied.
        const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRgb pixel = image.pixel((middle * image.devicePixelRatio()).toPoint());
        return qAlpha(pixel) > 0 && qRed(pixel) > 16 && qGreen(pixel) < 8 && qBlue(pixel) < 8;
    }

    // The box around all of a frame's elements, as written in the object store and as being edited.
    static QRectF storedBox(const model::Drawing& drawing)
    {
        auto stored = drawing;
        stored.elements.reset();
        return boxOf(loadingElements(stored));
    }
    static QRectF editedBox(DrawingViewController& editor)
    {
        return boxOf(*selectedDrawing(editor.store()->model().document));
    }
    // The transform tool with every element of the frame selected.
    static void selectAllWithTheTransformTool(DrawingViewController& editor)
    {
        QTest::mouseClick(editor.lowerToolViewController()->toolButtons()[7], Qt::LeftButton);
        ASSERT_EQ(editor.store()->model().document.selectedTool, model::DrawingToolType::transform);
        platform::testing::keyClickActive(editor.view(), Qt::Key_A, Qt::ControlModifier);
    }
    static QRectF boxOf(const model::Drawing& drawing)
    {
        QRectF box;
        for (const auto& element : elementsOf(drawing)) {
            box |= graphics::boundingBox(*element.shape()).rect();
        }
        return box;
    }
};

TEST_F(DrawingEditorTest, TheBarsFollowTheAppearanceWhileOpen)
{
    const auto document = storedDocument(2);
    EXPECT_TRUE(platform::ui::testing::followsAppearance([&] {
        const std::shared_ptr<DrawingViewController> editor = show(document);
        const DrawingViewController* shown = editor.get();
        return platform::ui::testing::OpenedScreen { editor, [shown] {
            return std::vector<QImage> { shown->upperToolViewController()->view()->grab().toImage(),
                shown->lowerToolViewController()->view()->grab().toImage() };
        } };
    }));
}

TEST_F(DrawingEditorTest, NoScreenWithoutASelectedFrame)
{
    for (const std::int64_t index : { -1, 1 }) {
        auto document = documentWith({});
        document.selectedDrawingIndex = index;
        EXPECT_EQ(
            DrawingViewController::make(document, app_settings::AppSettings::shared(), true, nullptr, false, false),
            nullptr)
            << index;
    }
}

TEST_F(DrawingEditorTest, TheApplicationSettingDecidesWhetherAnAdvancedToolStaysSelected)
{
    for (const bool enabled : { false, true }) {
        app_settings::AppSettings::shared().setAdvancedDrawingToolsEnabled(enabled);
        for (const auto tool : { model::DrawingToolType::transform, model::DrawingToolType::modify }) {
            auto document = documentWith({});
            document.selectedTool = tool;
            const auto editor = DrawingViewController::make(
                document, app_settings::AppSettings::shared(), true, nullptr, false, true);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->store()->model().document.selectedTool, enabled ? tool : model::DrawingToolType::brush);
        }
    }
}

TEST_F(DrawingEditorTest, StrokesUndoRedoAndOneHandOverOnDone)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto document = storedDocument();
        auto editor = show(document);
        ASSERT_TRUE(editor);
        std::vector<DrawingAction> actions;
        const auto recording = editor->store()->stateObservable().subscribe(
            [&](const DrawingState& state) { actions.push_back(state.action); });
        actions.clear();

        QTest::keyClick(editor->view(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(actions.empty()) << "nothing to undo right after opening";

        stroke(*editor, QPoint(200, 200), QPoint(600, 300));
        ASSERT_EQ(elementCount(*editor), 1U);
        const auto afterStroke = editor->store()->model().document;
        const QImage middle = editor->canvasViewController()->drawingView()->layerImage(1);
        int painted = 0;
        for (int y = 0; y < middle.height(); ++y) {
            for (int x = 0; x < middle.width(); ++x) {
                painted += qAlpha(middle.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(painted, 100) << "the stroke is drawn in the middle layer";

        actions.clear();
        platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(elementCount(*editor), 0U);
        platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(elementCount(*editor), 1U);
        EXPECT_EQ(editor->store()->model().document, afterStroke);
        EXPECT_EQ(actions, (std::vector<DrawingAction> { DrawingAction::undo, DrawingAction::undo }));
        screenshot(*editor, QStringLiteral("drawing-editor"));

        std::vector<SavedDrawingSequence> first;
        std::vector<SavedDrawingSequence> second;
        int completions = 0;
        const auto a = editor->observable().subscribe(
            [&](const SavedDrawingSequence& pair) { first.push_back(pair); }, {}, [&] { ++completions; });
        const auto b = editor->observable().subscribe(
            [&](const SavedDrawingSequence& pair) { second.push_back(pair); }, {}, [&] { ++completions; });
        editor->upperToolViewController()->doneButton()->click();
        editor->upperToolViewController()->doneButton()->click();
        ASSERT_EQ(first.size(), 1U);
        ASSERT_EQ(second.size(), 1U);
        EXPECT_EQ(first[0].second, second[0].second) << "one delivery, shared";
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(editor->canvasViewController()->overlayView()->drawingDelegate(), nullptr);
        const auto& sequence = first[0].first;
        ASSERT_EQ(sequence.drawings.size(), 5U);
        for (const auto& drawing : sequence.drawings) {
            EXPECT_FALSE(drawing.elements) << "handed over without elements in memory";
        }
        EXPECT_EQ(sequence.drawings[0].id, document.drawingSequence.drawings[0].id);
        EXPECT_EQ(storedElementCount(sequence.drawings[0]), 1U) << "the stroke is in the object store";
        ASSERT_TRUE(first[0].second);
        EXPECT_EQ(first[0].second->loadables().at(0), editor->drawingLoadableMap()->at(sequence.drawings[0].id))
            << "the worker reuses the editor's loadables";
    }
}

TEST_F(DrawingEditorTest, ThePanelKeysOfTheActiveToolAreOnTheWindowAndGoWithAnotherTool)
{
    auto document = storedDocument(1);
    auto& frame = document.drawingSequence.drawings[0];
    frame = committingElements(frame, Wrappers { square(-40, -40, 80), square(60, 60, 20) });
    document.selectedElementIndexSet = std::set<std::int64_t> { 0 };
    document.selectedNodeAddresses = std::vector<model::DrawingSequenceDocument::NodeAddress> { { 0, 0, 1 } };
    auto editor = show(document);
    ASSERT_TRUE(editor);
    QWidget* window = editor->view();
    const auto& tools = editor->lowerToolViewController()->toolButtons();
    const auto selectTool = [&](std::size_t position, model::DrawingToolType type) {
        QTest::mouseClick(tools[position], Qt::LeftButton);
        ASSERT_EQ(editor->store()->model().document.selectedTool, type);
    };
    const auto firstNodeCount = [&] {
        return elementsOf(*selectedDrawing(editor->store()->model().document))[0].shape()->paths[0].nodes.size();
    };

    // The brush has no keys of its panels: Delete touches neither the nodes nor the elements.
    platform::testing::keyClickActive(window, Qt::Key_Delete);
    EXPECT_EQ(elementCount(*editor), 2U);
    EXPECT_EQ(firstNodeCount(), 4U);

    // The node tool's Delete deletes the selected node.
    selectTool(8, model::DrawingToolType::modify);
    platform::testing::keyClickActive(window, Qt::Key_Delete);
    EXPECT_EQ(firstNodeCount(), 3U);
    EXPECT_EQ(elementCount(*editor), 2U);

    // The transform tool's keys replace it: Delete deletes the selected element, Ctrl+A selects all.
    selectTool(7, model::DrawingToolType::transform);
    platform::testing::keyClickActive(window, Qt::Key_Delete);
    EXPECT_EQ(elementCount(*editor), 1U);
    platform::testing::keyClickActive(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(elementCount(*editor), 2U);
    platform::testing::keyClickActive(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->store()->model().document.selectedElementIndexSet, (std::set<std::int64_t> { 0, 1 }));

    // Back on the brush neither panel answers: the selection and the elements stay.
    selectTool(0, model::DrawingToolType::brush);
    platform::testing::keyClickActive(window, Qt::Key_Delete);
    platform::testing::keyClickActive(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(elementCount(*editor), 2U);
    EXPECT_EQ(editor->store()->model().document.selectedElementIndexSet, (std::set<std::int64_t> { 0, 1 }));
}

TEST_F(DrawingEditorTest, APenStrokeCarriesItsForce)
{
    auto document = storedDocument(1);
    document.isPressureEnabled = true;
    auto editor = show(document);
    ASSERT_TRUE(editor);
    QWidget* target = overlay(*editor);
    const QPointingDevice pen(QStringLiteral("editor pen"), 4245, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
        3);
    quint64 time = 1000;
    const auto send = [&](QEvent::Type type, QPointF at, double pressure, Qt::MouseButtons buttons) {
        QTabletEvent event(
            type, &pen, at, target->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, buttons);
        event.setTimestamp(time += 16);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::TabletPress, { 100, 150 }, 0.1, Qt::LeftButton);
    for (int step = 1; step <= 20; ++step) {
        send(QEvent::TabletMove, { 100.0 + 20 * step, 150.0 + (step % 3) }, 0.1 + 0.045 * step, Qt::LeftButton);
    }
    send(QEvent::TabletRelease, { 500, 150 }, 0, Qt::NoButton);
    ASSERT_EQ(elementCount(*editor), 1U);
    const auto edited = editor->store()->model().document;
    const QRectF box = graphics::boundingBox(*elementsOf(*selectedDrawing(edited)).front().shape()).rect();
    EXPECT_GT(box.height(), 6) << "the pressed end is wider than the brush";
}

TEST_F(DrawingEditorTest, SettledEditsReachTheObjectStoreOneSecondAfterTheLast)
{
    platform::reactive::VirtualTimeScheduler clock;
    const auto document = storedDocument();
    auto editor = show(document, clock);
    ASSERT_TRUE(editor);
    const auto& first = document.drawingSequence.drawings[0];
    for (int index = 0; index < 10; ++index) {
        clock.advanceBy(std::chrono::milliseconds(90));
        stroke(*editor, QPoint(100, 80 + 30 * index), QPoint(400, 90 + 30 * index));
    }
    ASSERT_EQ(elementCount(*editor), 10U);
    clock.advanceBy(std::chrono::milliseconds(999));
    EXPECT_EQ(storedElementCount(first), 0U) << "not yet: the last stroke was less than a second ago";
    clock.advanceBy(std::chrono::milliseconds(1));
    EXPECT_EQ(storedElementCount(first), 10U);

    // A move of the selection changes the document with every step of the drag; held still for more than a
    // second, the half-moved strokes are still not written, only where they land.
    selectAllWithTheTransformTool(*editor);
    clock.advanceBy(std::chrono::seconds(1));
    const QRectF settled = storedBox(first);
    ASSERT_EQ(settled, editedBox(*editor));
    QWidget* target = overlay(*editor);
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(250, 220)); // inside the box, away from its handles
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(target, QPoint(250 + 5 * step, 220 + 2 * step));
        clock.advanceBy(std::chrono::milliseconds(100));
    }
    const QRectF held = editedBox(*editor);
    ASSERT_NE(held, settled) << "the strokes follow the drag";
    clock.advanceBy(std::chrono::milliseconds(1500));
    EXPECT_EQ(storedBox(first), settled) << "still held: nothing written";
    QTest::mouseMove(target, QPoint(310, 250));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(310, 250));
    const QRectF landed = editedBox(*editor);
    ASSERT_NE(landed, held);
    clock.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(storedBox(first), landed);
    EXPECT_EQ(storedElementCount(first), 10U);
}

TEST_F(DrawingEditorTest, AnEditorLeftAloneWritesItsDocumentOnceASecondAfterOpening)
{
    platform::reactive::VirtualTimeScheduler clock;
    auto document = storedDocument(1);
    document.title = QStringLiteral("Opened");
    auto editor = show(document, clock);
    ASSERT_TRUE(editor);
    const auto storedTitle
        = [&] { return PersistentStore::shared().drawingSequenceDocument(document.drawingSequence, false)->title; };
    clock.advanceBy(std::chrono::milliseconds(999));
    EXPECT_NE(storedTitle(), QStringLiteral("Opened"));
    clock.advanceBy(std::chrono::milliseconds(1));
    EXPECT_EQ(storedTitle(), QStringLiteral("Opened"));
}

TEST_F(DrawingEditorTest, TheFramesGeometryCacheTakesADragOfTheSelectionWhenItEnds)
{
    const auto document = storedDocument(1);
    auto editor = show(document);
    ASSERT_TRUE(editor);
    stroke(*editor, QPoint(100, 100), QPoint(300, 200));
    selectAllWithTheTransformTool(*editor);
    const auto& loadable = editor->drawingLoadableMap()->at(document.drawingSequence.drawings[0].id);
    loadable->setCache(nullptr);
    QWidget* target = overlay(*editor);
    const QRectF before = editedBox(*editor);
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(200, 150)); // inside the box, away from its handles
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(target, QPoint(200 + 5 * step, 150 + 2 * step));
    }
    ASSERT_NE(editedBox(*editor), before) << "the stroke follows the drag";
    EXPECT_FALSE(loadable->cache()) << "not rebuilt for every step";
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(250, 170));
    EXPECT_TRUE(loadable->cache());
}

TEST_F(DrawingEditorTest, RedoRefreshesTheFramesGeometryCacheLikeUndo)
{
    const auto document = storedDocument(2);
    auto editor = show(document);
    ASSERT_TRUE(editor);
    const auto& loadable = editor->drawingLoadableMap()->at(document.drawingSequence.drawings[0].id);
    stroke(*editor, QPoint(100, 100), QPoint(300, 200));
    ASSERT_TRUE(loadable->cache());
    loadable->setCache(nullptr);
    platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(loadable->cache()) << "undo";
    loadable->setCache(nullptr);
    platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(loadable->cache()) << "redo";
}

TEST_F(DrawingEditorTest, AFailedSaveAlertsAndKeepsTheEditorOpen)
{
    // Never stored: the object store cannot find it.
    auto document = documentOf({ drawingOf(Wrappers {}), drawingOf(Wrappers {}) });
    auto editor = show(document);
    ASSERT_TRUE(editor);
    stroke(*editor, QPoint(100, 100), QPoint(300, 200));
    int delivered = 0;
    bool completed = false;
    const auto watching = editor->observable().subscribe(
        [&](const SavedDrawingSequence&) { ++delivered; }, {}, [&] { completed = true; });
    editor->upperToolViewController()->doneButton()->click();
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(editor->canvasViewController()->overlayView()->drawingDelegate(), editor->canvasViewController().get());
    const auto alerts = editor->view()->findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_FALSE(alerts.front()->text().isEmpty());
    EXPECT_EQ(elementCount(*editor), 1U) << "the edit is still there";
    alerts.front()->close();
}

TEST_F(DrawingEditorTest, GhostsAroundTheSelectedFrame)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto stored = squaresSideBySide(10);
        const auto drawings = stored.drawingSequence.drawings;
        stored.selectedDrawingIndex = 4;
        auto editor = show(stored);
        ASSERT_TRUE(editor);
        auto& canvas = *editor->canvasViewController();
        const struct {
            const char* name;
            std::int64_t selected, before, after;
            std::map<int, double> ghosts;
        } cases[] = {
            { "5 before, 2 after on frame 4", 4, 5, 2,
                { { 1, 0.12 }, { 2, 0.16 }, { 3, 0.2 }, { 5, 0.2 }, { 6, 0.16 } } },
            { "next frame", 5, 5, 2, { { 2, 0.12 }, { 3, 0.16 }, { 4, 0.2 }, { 6, 0.2 }, { 7, 0.16 } } },
            { "first frame", 0, 3, 1, { { 1, 0.2 } } },
            { "last frame", 9, 1, 3, { { 8, 0.2 } } },
            { "none", 4, 0, 0, {} },
        };
        for (const auto& c : cases) {
            auto document = documentOf(drawings, c.selected);
            document.ghostBefore = c.before;
            document.ghostAfter = c.after;
            const std::size_t viewsBefore = canvas.ghostViews().size() + canvas.unusedGhostViewCount();
            canvas.updateGhosts(document);
            std::map<int, double> shown;
            for (const auto& entry : canvas.ghostViews()) {
                const QUuid id = entry.first;
                const auto found
                    = std::find_if(drawings.begin(), drawings.end(), [&](const auto& d) { return d.id == id; });
                ASSERT_NE(found, drawings.end());
                shown[static_cast<int>(found - drawings.begin())] = canvas.ghostAlpha(id).value_or(-1);
            }
            ASSERT_EQ(shown.size(), c.ghosts.size()) << c.name;
            for (const auto& [index, alpha] : c.ghosts) {
                EXPECT_NEAR(shown[index], alpha, 1e-9) << c.name << " frame " << index;
                // Frames never shown before are loaded for their ghosts.
                EXPECT_TRUE(
                    showsSquareOf(*canvas.ghostViews().at(drawings[static_cast<std::size_t>(index)].id), canvas, index))
                    << c.name << " frame " << index << " is drawn";
            }
            const std::size_t viewsAfter = canvas.ghostViews().size() + canvas.unusedGhostViewCount();
            EXPECT_EQ(viewsAfter, std::max(viewsBefore, c.ghosts.size())) << c.name << ": views are reused";
            if (c.ghosts.size() == 5 && c.selected == 4) {
                screenshot(*editor, QStringLiteral("drawing-editor-ghosts"));
            }
        }
        auto document = documentOf(drawings, 4);
        document.ghostBefore = 3;
        document.ghostAfter = 3;
        canvas.updateGhosts(document);
        canvas.hideGhosts();
        for (const auto& [id, view] : canvas.ghostViews()) {
            EXPECT_EQ(canvas.ghostAlpha(id), 0.0) << "hidden while the strip scrolls";
        }
    }
}

TEST_F(DrawingEditorTest, SpacePlaysAtTheSequenceRateAndAClickOrAKeyStops)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto document = squaresSideBySide(5);
        document.drawingSequence.framesPerSecond = 0;
        document.selectedDrawingIndex = 2;
        auto editor = show(document);
        ASSERT_TRUE(editor);
        auto& canvas = *editor->canvasViewController();
        platform::testing::keyClickActive(editor->view(), Qt::Key_Space);
        ASSERT_TRUE(
            platform::async::MainQueue::runUntil([&] { return displayLink != nullptr; }, std::chrono::seconds(20)));
        EXPECT_TRUE(canvas.isPlayingRelay().value());
        EXPECT_TRUE(editor->lowerToolViewController()->playButton()->isSelected());
        EXPECT_EQ(displayLink->framesPerSecond(), 1) << "a rate below one plays at one";
        EXPECT_FALSE(canvas.drawingView()->isVisible());
        EXPECT_FALSE(canvas.overlayView()->isVisible());
        std::vector<std::int64_t> frames;
        for (int tick = 0; tick < 4; ++tick) {
            displayLink->tick();
            frames.push_back(canvas.playDrawingIndex());
        }
        EXPECT_EQ(frames, (std::vector<std::int64_t> { 3, 4, 0, 1 })) << "loops from the last frame to the first";
        EXPECT_TRUE(showsSquareOf(*canvas.metalView(), canvas, 0)) << "the frame drawn last, never selected, is shown";
        screenshot(*editor, QStringLiteral("drawing-editor-playing"));

        // A click on a tool button stops playback without reaching the button.
        auto* rectangle = editor->lowerToolViewController()->toolButtons()[1];
        QTest::mouseClick(canvas.touchCapturingView(), Qt::LeftButton, {},
            canvas.touchCapturingView()->mapFrom(
                editor->view(), rectangle->mapTo(editor->view(), rectangle->rect().center())));
        EXPECT_FALSE(canvas.isPlayingRelay().value());
        EXPECT_FALSE(editor->lowerToolViewController()->playButton()->isSelected());
        EXPECT_TRUE(canvas.drawingView()->isVisible());
        EXPECT_EQ(editor->store()->model().document.selectedTool, model::DrawingToolType::brush);
        EXPECT_EQ(editor->store()->model().document.selectedDrawingIndex, 2) << "the selected frame is kept";

        // A key stops playback too, also the key of a tool, which stays unchosen.
        platform::testing::keyClickActive(editor->view(), Qt::Key_Space);
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return canvas.touchCapturingView() != nullptr; }, std::chrono::seconds(20)));
        platform::testing::keyClickActive(canvas.touchCapturingView(), Qt::Key_R);
        EXPECT_FALSE(canvas.isPlayingRelay().value());
        EXPECT_EQ(editor->store()->model().document.selectedTool, model::DrawingToolType::brush);
    }
}

} // namespace
