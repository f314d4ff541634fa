// The frame strip: its mutations over a stored sequence (which frame keeps its elements in memory, the scratch
// state while scrolling, insertions, deletions, moves, the frames pasteboard), and the strip and its add button as
// a user works them with mouse, wheel and keys.
#include "support/EditorFixture.hpp"

#include <Drawing/DrawingElementPasteboard.hpp>
#include <Drawing/DrawingOperations.hpp>
#include <Drawing/DrawingThumbnailCache.hpp>
#include <Drawing/DrawingTimelineLayout.hpp>
#include <Drawing/DrawingTimelineMutations.hpp>

#include <Graphics/PathSerializer.hpp>
#include <ShapeFixtures.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NamedPasteboard.hpp>

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QWheelEvent>

namespace {

using namespace drawing;
using namespace drawing_test;
namespace archive = platform::archive;

class DrawingTimelineTest : public EditorFixture {
protected:
    // A stored sequence whose frame 0 holds a square, loaded, with a loadable per frame.
    struct Sequence {
        DrawingModel model;
        DrawingTimelineContext context;
    };

    Sequence stored(int count, bool scrolling = false)
    {
        auto document = storedDocument(count);
        auto& first = document.drawingSequence.drawings[0];
        first = committingElements(first, Wrappers { square(0, 0, 20, Qt::red) });
        PersistentStore::shared().updateDrawingSequenceDocument(document, drawingStoreDataProvider(), std::nullopt);
        for (std::size_t index = 1; index < document.drawingSequence.drawings.size(); ++index) {
            document.drawingSequence.drawings[index].elements.reset();
        }
        auto map = std::make_shared<DrawingLoadableMap>();
        for (const auto& drawing : document.drawingSequence.drawings) {
            (*map)[drawing.id] = worker::DrawingLoadable::create(drawing, worker::installedStoredSources().drawings);
        }
        isScrolling = scrolling;
        return { DrawingModel { document, {}, std::nullopt }, { map, [this] { return isScrolling; } } };
    }

    static DrawingModel apply(const DrawingModel& model, const DrawingReducer& reducer, DrawingAction action)
    {
        auto next = reducer(model);
        EXPECT_TRUE(next);
        if (!next) {
            return model;
        }
        EXPECT_EQ(next->action, action);
        return next->model;
    }

    static std::vector<bool> loaded(const DrawingModel& model)
    {
        std::vector<bool> flags;
        for (const auto& drawing : model.document.drawingSequence.drawings) {
            flags.push_back(drawing.elements.has_value());
        }
        return flags;
    }

    bool isScrolling = false;
};

TEST_F(DrawingTimelineTest, ATapWritesTheFrameBeforeDroppingItsElementsAndLoadsTheNewOne)
{
    auto [model, context] = stored(3);
    const auto first = model.document.drawingSequence.drawings[0];
    const auto after = apply(model, selectingDrawingMutation(context, 2), DrawingAction::drawingSelected);
    EXPECT_EQ(after.document.selectedDrawingIndex, 2);
    EXPECT_FALSE(after.hasScratch());
    EXPECT_EQ(loaded(after), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(storedElementCount(first), 1U) << "written before its elements were dropped";
}

TEST_F(DrawingTimelineTest, ScrollingAcrossFiveFramesLoadsOnlyTheOneAtRest)
{
    auto [model, context] = stored(6, true);
    EXPECT_FALSE(scrollEndedMutation()(model)) << "no scroll under way";
    for (std::int64_t index = 1; index <= 5; ++index) {
        model = apply(model, selectingDrawingMutation(context, index), DrawingAction::drawingSelected);
        EXPECT_TRUE(std::any_cast<DrawingSelectedScratchState>(&model.scratchState)) << index;
        EXPECT_EQ(loaded(model), std::vector<bool>(6, false)) << index;
    }
    isScrolling = false;
    model = apply(model, scrollEndedMutation(), DrawingAction::drawingSelected);
    EXPECT_FALSE(model.hasScratch());
    EXPECT_EQ(loaded(model), (std::vector<bool> { false, false, false, false, false, true }));
}

TEST_F(DrawingTimelineTest, AFailedWriteKeepsTheOldFramesElements)
{
    // Never stored: the write fails.
    auto document = documentOf({ drawingOf(Wrappers { square(0, 0, 5) }), drawingOf(std::nullopt) });
    auto map = std::make_shared<DrawingLoadableMap>();
    for (const auto& drawing : document.drawingSequence.drawings) {
        (*map)[drawing.id] = worker::DrawingLoadable::create(drawing, worker::installedStoredSources().drawings);
    }
    const auto after = apply(DrawingModel { document, {}, std::nullopt },
        selectingDrawingMutation({ map, [] { return false; } }, 1), DrawingAction::drawingSelected);
    ASSERT_TRUE(after.document.drawingSequence.drawings[0].elements);
    EXPECT_EQ(after.document.drawingSequence.drawings[0].elements->size(), 1U) << "the edit is not lost";
}

TEST_F(DrawingTimelineTest, DeletingAndMoving)
{
    auto [one, oneContext] = stored(1);
    EXPECT_FALSE(deletingDrawingMutation(0)(one)) << "the only frame stays";

    auto [model, context] = stored(5);
    const auto ids = [](const DrawingModel& m) {
        std::vector<QUuid> result;
        for (const auto& drawing : m.document.drawingSequence.drawings) {
            result.push_back(drawing.id);
        }
        return result;
    };
    const auto original = ids(model);
    const auto moved = apply(model, arrangingDrawingMutation(3), DrawingAction::drawingArranged);
    EXPECT_EQ(ids(moved), (std::vector<QUuid> { original[1], original[2], original[3], original[0], original[4] }));
    EXPECT_EQ(moved.document.selectedDrawingIndex, 3);

    model.document.selectedDrawingIndex = 2;
    const auto deleted = apply(model, deletingDrawingMutation(2), DrawingAction::drawingDeleted);
    EXPECT_EQ(deleted.document.selectedDrawingIndex, 2);
    EXPECT_EQ(deleted.document.drawingSequence.drawings[2].id, original[3]) << "the frame that followed";
    EXPECT_TRUE(deleted.document.drawingSequence.drawings[2].elements) << "and it is loaded";

    model.document.selectedDrawingIndex = 4;
    const auto last = apply(model, deletingDrawingMutation(4), DrawingAction::drawingDeleted);
    EXPECT_EQ(last.document.selectedDrawingIndex, 3);
    EXPECT_TRUE(last.document.drawingSequence.drawings[3].elements);
}

TEST_F(DrawingTimelineTest, CopyPasteAndDuplicateCarryTheElementsAndTheThumbnail)
{
    auto [model, context] = stored(29);
    model.document.selectedDrawingIndex = 0;
    const auto serialized = serializedDrawing(model.document, 0);
    ASSERT_TRUE(serialized);
    ASSERT_TRUE(serialized->thumbnailData);
    ASSERT_TRUE(writeDrawingToPasteboard(*serialized));
    EXPECT_TRUE(canPasteDrawing(29));
    EXPECT_FALSE(canPasteDrawing(30));

    // On the last frame: the copy goes to the end.
    model.document.selectedDrawingIndex = 28;
    const auto pasted = readDrawingFromPasteboard();
    ASSERT_TRUE(pasted);
    DrawingThumbnailCache::shared().needsUpdate.clear();
    const auto after = apply(model, insertingDrawingMutation(context, pasted->elementsData, pasted->thumbnailData),
        DrawingAction::drawingAdded);
    ASSERT_EQ(after.document.drawingSequence.drawings.size(), 30U);
    EXPECT_EQ(after.document.selectedDrawingIndex, 29);
    const auto& copy = after.document.drawingSequence.drawings[29];
    ASSERT_TRUE(copy.elements);
    EXPECT_EQ(*copy.elements, *model.document.drawingSequence.drawings[0].elements);
    EXPECT_FALSE(DrawingThumbnailCache::shared().needsUpdate.contains(copy.id)) << "the copied picture is shown";
    EXPECT_TRUE(DrawingThumbnailCache::shared().cache.image(copy.id));
    EXPECT_TRUE(context.drawingLoadableMap->contains(copy.id));
    EXPECT_EQ(storedElementCount(copy), 1U);

    // An empty frame copies as an empty archive; damaged data adds nothing.
    const auto empty = serializedDrawing(after.document, 1);
    ASSERT_TRUE(empty);
    const auto withEmpty = apply(model, insertingDrawingMutation(context, empty->elementsData, std::nullopt),
        DrawingAction::drawingAdded);
    EXPECT_EQ(withEmpty.document.drawingSequence.drawings[29].elements, Wrappers {});
    EXPECT_FALSE(insertingDrawingMutation(context, QByteArray("not an archive"), std::nullopt)(model));

    const auto board = platform::ui::namedPasteboard(QString::fromLatin1(drawingTimelinePasteboardName), true);
    board->setData(QString::fromLatin1(drawingThumbnailPasteboardType), *serialized->thumbnailData);
    EXPECT_FALSE(canPasteDrawing(1)) << "a thumbnail alone offers no paste";
}

TEST_F(DrawingTimelineTest, TheStripAsAUserWorksIt)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto editor = show(storedDocument(5));
        ASSERT_TRUE(editor);
        auto& strip = *editor->timelineViewController()->strip();
        QWidget* surface = strip.view();
        const auto selected = [&] { return editor->store()->model().document.selectedDrawingIndex; };
        // Programmatic scrolls animate: wait for the strip to rest on the selected frame.
        const auto rest = [&] {
            EXPECT_TRUE(platform::async::MainQueue::runUntil(
                [&] { return strip.contentOffset() == timeline_layout::pitch * static_cast<double>(selected()); },
                std::chrono::seconds(20)));
        };
        EXPECT_EQ(editor->timelineViewController()->framesLeftLabel()->text(), QStringLiteral("25"));

        // A click on frame 2 selects it and loads it.
        QTest::mouseClick(surface, Qt::LeftButton, {}, strip.itemRect(2).center().toPoint());
        EXPECT_EQ(selected(), 2);
        EXPECT_FALSE(editor->store()->model().hasScratch());
        rest();

        // The wheel scrolls sideways, frame by frame, with the bubble up; the strip rests and loads at the end.
        const QPoint middle = surface->rect().center();
        QWheelEvent notch(middle, surface->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &notch);
        EXPECT_EQ(selected(), 3);
        const auto scrolling = editor->store()->model();
        EXPECT_TRUE(std::any_cast<DrawingSelectedScratchState>(&scrolling.scratchState));
        ASSERT_TRUE(strip.indexView());
        // The bubble: 60 by 36, centred 54 points above the strip's middle, the frame's number on its colour.
        QWidget* bubble = strip.indexView();
        const QPoint centre = surface->mapTo(surface->window(), QPoint(surface->width() / 2, -54));
        EXPECT_EQ(bubble->geometry(), QRect(centre - QPoint(30, 18), QSize(60, 36)));
        const auto* number = bubble->findChild<QLabel*>();
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text(), QStringLiteral("4"));
        const QImage picture = bubble->grab().toImage();
        const auto colour = platform::ui::namedColor(QStringLiteral("drawingTimelineLabelBackground"));
        ASSERT_TRUE(colour);
        EXPECT_TRUE(platform::testing::pixelMatches(picture, static_cast<int>(4 * picture.devicePixelRatio()),
            static_cast<int>(18 * picture.devicePixelRatio()), *colour, 2));
        screenshot(*editor, QStringLiteral("drawing-editor-strip-scrolling"));
        ASSERT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return !editor->store()->model().hasScratch(); }, std::chrono::seconds(20)));
        EXPECT_EQ(strip.contentOffset(), timeline_layout::pitch * 3);
        EXPECT_FALSE(strip.indexView());

        // Keys on the focused strip: arrows select, Delete deletes, Ctrl+D duplicates.
        surface->setFocus();
        platform::testing::keyClickActive(surface, Qt::Key_Left);
        EXPECT_EQ(selected(), 2);
        platform::testing::keyClickActive(surface, Qt::Key_Delete);
        EXPECT_EQ(editor->store()->model().document.drawingSequence.drawings.size(), 4U);
        EXPECT_EQ(editor->timelineViewController()->framesLeftLabel()->text(), QStringLiteral("26"));
        platform::testing::keyClickActive(surface, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(editor->store()->model().document.drawingSequence.drawings.size(), 5U);
        EXPECT_EQ(selected(), 3);
        rest();

        // A right click opens the edit menu on the frame.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, strip.itemRect(3).center().toPoint(),
            surface->mapToGlobal(strip.itemRect(3).center().toPoint()));
        QApplication::sendEvent(surface, &menuEvent);
        ASSERT_TRUE(strip.editMenu());
        QStringList titles;
        for (auto* action : strip.editMenu()->actions()) {
            titles << action->text();
        }
        EXPECT_TRUE(titles.contains(QStringLiteral("Duplicate")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Cut")));
        screenshot(*editor, QStringLiteral("drawing-editor-strip-menu"));
        strip.editMenu()->close();

        // Press, hold, then drag moves the selected frame.
        const auto movedId = editor->store()->model().document.drawingSequence.drawings[3].id;
        QTest::mousePress(surface, Qt::LeftButton, {}, strip.itemRect(3).center().toPoint());
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return strip.isMoving(); }, std::chrono::seconds(20)));
        const QPoint target = strip.itemRect(1).center().toPoint();
        QTest::mouseMove(surface, target);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, target);
        EXPECT_FALSE(strip.isMoving());
        EXPECT_EQ(selected(), 1);
        EXPECT_EQ(editor->store()->model().document.drawingSequence.drawings[1].id, movedId);
        screenshot(*editor, QStringLiteral("drawing-editor-strip"));
    }
}

TEST_F(DrawingTimelineTest, TheFocusedStripCopiesAFrameIntoAnotherEditorAndRefusesDamagedContent)
{
    platform::ui::removeNamedPasteboard(QString::fromLatin1(drawingTimelinePasteboardName));
    app_settings::AppSettings::shared().setAdvancedDrawingToolsEnabled(true);
    const auto frameCount = [](const DrawingViewController& editor) {
        return editor.store()->model().document.drawingSequence.drawings.size();
    };
    // The transform tool is active with an element selected, so that its panel's Ctrl+C, Ctrl+X, Ctrl+V and
    // Delete are on the window: on the focused strip the keys are the strip's.
    auto source = storedDocument(3);
    auto& first = source.drawingSequence.drawings[0];
    first = committingElements(first, Wrappers { square(0, 0, 20, Qt::red) });
    PersistentStore::shared().updateDrawingSequenceDocument(source, drawingStoreDataProvider(), std::nullopt);
    source.selectedTool = model::DrawingToolType::transform;
    source.selectedElementIndexSet = std::set<std::int64_t> { 0 };
    const auto copied = *first.elements;
    {
        auto editor = show(source);
        ASSERT_TRUE(editor);
        QWidget* surface = editor->timelineViewController()->strip()->view();
        surface->setFocus();
        platform::testing::keyClickActive(surface, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(canPasteDrawing(3));
        platform::testing::keyClickActive(surface, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(frameCount(*editor), 2U) << "the frame was cut, not the element";
        windowHost.setRootViewController(nullptr);
    }

    auto editor = show(storedDocument(2));
    ASSERT_TRUE(editor);
    QWidget* surface = editor->timelineViewController()->strip()->view();
    surface->setFocus();
    platform::testing::keyClickActive(surface, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(frameCount(*editor), 3U);
    const auto& document = editor->store()->model().document;
    EXPECT_EQ(document.selectedDrawingIndex, 1);
    ASSERT_TRUE(document.drawingSequence.drawings[1].elements);
    EXPECT_EQ(*document.drawingSequence.drawings[1].elements, copied);

    // Damaged or foreign content on the pasteboard adds no frame.
    const auto board = platform::ui::namedPasteboard(QString::fromLatin1(drawingTimelinePasteboardName), true);
    const QByteArray foreign = archive::archivedData(archive::ArchiveObject::array({ archive::ArchiveObject::codable(
        std::make_shared<graphics::PathSerializer>(graphics::testing::rectangle(0, 0, 1, 1))) }));
    const struct {
        const char* name;
        QByteArray elements;
    } cases[] = {
        { "not an archive", QByteArray("not an archive") },
        { "an archive of a class other than the elements'", foreign },
        { "an archive of a string", archive::archivedData(archive::ArchiveObject::string(QStringLiteral("x"))) },
    };
    for (const auto& c : cases) {
        board->setData(QString::fromLatin1(drawingElementsPasteboardType), c.elements);
        platform::testing::keyClickActive(surface, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(frameCount(*editor), 3U) << c.name;
    }
}

TEST_F(DrawingTimelineTest, TheAddButtonStopsAtThirtyFramesWithAnAlert)
{
    auto editor = show(storedDocument(28));
    ASSERT_TRUE(editor);
    auto* timeline = editor->timelineViewController().get();
    auto& strip = *timeline->strip();
    EXPECT_TRUE(strip.canPerformAction(DrawingTimelineCollectionViewController::EditAction::duplicate));
    QTest::mouseClick(timeline->addDrawingButton(), Qt::LeftButton);
    EXPECT_EQ(timeline->framesLeftLabel()->text(), QStringLiteral("1"));
    QTest::mouseClick(timeline->addDrawingButton(), Qt::LeftButton);
    EXPECT_EQ(timeline->framesLeftLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(editor->store()->model().document.drawingSequence.drawings.size(), 30U);
    EXPECT_FALSE(strip.canPerformAction(DrawingTimelineCollectionViewController::EditAction::duplicate));
    EXPECT_FALSE(strip.canPerformAction(DrawingTimelineCollectionViewController::EditAction::paste));
    EXPECT_TRUE(strip.canPerformAction(DrawingTimelineCollectionViewController::EditAction::cut));
    QTest::mouseClick(timeline->addDrawingButton(), Qt::LeftButton);
    EXPECT_EQ(editor->store()->model().document.drawingSequence.drawings.size(), 30U);
    const auto alerts = editor->view()->window()->findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front()->text(), QStringLiteral("Animations can't have more than 30 frames!"));
    alerts.front()->close();
    delete alerts.front();

    // A sequence that already holds more is refused without the alert, which names 30.
    auto over = show(storedDocument(31));
    ASSERT_TRUE(over);
    QTest::mouseClick(over->timelineViewController()->addDrawingButton(), Qt::LeftButton);
    EXPECT_EQ(over->store()->model().document.drawingSequence.drawings.size(), 31U);
    EXPECT_TRUE(over->view()->window()->findChildren<QMessageBox*>().empty());

    auto single = show(storedDocument(1));
    const auto& one = *single->timelineViewController()->strip();
    EXPECT_FALSE(one.canPerformAction(DrawingTimelineCollectionViewController::EditAction::cut));
    EXPECT_FALSE(one.canPerformAction(DrawingTimelineCollectionViewController::EditAction::del));
    EXPECT_TRUE(one.canPerformAction(DrawingTimelineCollectionViewController::EditAction::copy));
    DrawingTimelineCollectionViewController storeless(std::make_shared<DrawingLoadableMap>());
    EXPECT_FALSE(storeless.canPerformAction(DrawingTimelineCollectionViewController::EditAction::duplicate));
    EXPECT_TRUE(storeless.canPerformAction(DrawingTimelineCollectionViewController::EditAction::copy));
}

TEST_F(DrawingTimelineTest, TheToggleSlidesTheStripAwayAndARotationBringsItBack)
{
    platform::ui::ManualAnimationClock clock;
    auto editor = show(storedDocument(2));
    ASSERT_TRUE(editor);
    const int canvasHeight = editor->canvasViewController()->view()->height();
    editor->lowerToolViewController()->toggleTimelineButton()->click();
    clock.advance(std::chrono::milliseconds(125));
    EXPECT_GT(editor->timelineOffset(), 0);
    EXPECT_LT(editor->timelineOffset(), 60);
    clock.runUntilIdle();
    EXPECT_EQ(editor->timelineOffset(), 60);
    EXPECT_TRUE(editor->isTimelineCollapsed());
    EXPECT_TRUE(editor->lowerToolViewController()->toggleTimelineButton()->isSelected());
    EXPECT_EQ(editor->canvasViewController()->view()->height(), canvasHeight + 60);

    using platform::ui::SizeClass;
    editor->applyTraitCollection({ SizeClass::regular, SizeClass::compact });
    EXPECT_TRUE(editor->isTimelineCollapsed()) << "stays collapsed when vertically compact";
    editor->applyTraitCollection({ SizeClass::compact, SizeClass::regular });
    EXPECT_FALSE(editor->isTimelineCollapsed());
    EXPECT_EQ(editor->timelineOffset(), 0);
    EXPECT_EQ(editor->lowerBarHeight(), 88);
    EXPECT_FALSE(editor->lowerToolViewController()->toggleTimelineButton()->isSelected());
}

} // namespace
