#include "TimelineManagerScene.hpp"

#include <ComposerView/ComposerTimelineViewManager.hpp>
#include <ComposerView/ProjectLockManager.hpp>
#include <ComposerView/TimelineBackgroundView.hpp>
#include <ComposerView/TimelineState.hpp>
#include <ComposerView/TimelineThumbnailView.hpp>

#include <ProjectSettingsView/ProjectSettingsChangeType.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/SinglePictureThumbnails.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

namespace composer_view_test {
namespace {

using composer_view::TimelineScrollScratchState;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;

const TimelineScrollScratchState& scrollScratch(const ComposerState& state)
{
    return std::any_cast<const TimelineScrollScratchState&>(state.scratchState);
}

TEST(ComposerTimelineViewManagerTest, DetentsHoldThePlayheadAtNodesWhileTracking)
{
    // Nodes at ticks 100, 160 and 220: offsets 120, 192 and 264.
    const auto layer = timelineLayer(0, 100, { 0, 60, 120 });
    ManagerScene scene(timelineDocument({ layer }));
    auto& model = scene.controller->scrollView().scrollModel();
    model.beginTracking(QPointF(200, 20));
    struct Step {
        double x;
        std::int64_t playhead;
        double shift;
        int impacts;
        int prepares;
    };
    const std::vector<Step> steps {
        { 90, 75, 0, 0, 1 }, // within 72 points: prepare
        { 110, 100, -10, 1, 1 }, // into the zone: one impact, held at the node
        { 125, 100, 5, 1, 1 }, // still inside: no new impact
        { 140, 117, 0, 1, 1 }, // out again
    };
    auto state = scene.state();
    for (const auto& step : steps) {
        state = *scene.manager->applyScroll(state, step.x);
        EXPECT_EQ(state.document.playheadTick, step.playhead) << step.x;
        EXPECT_EQ(scene.manager->detentOffset(), step.shift) << step.x;
        EXPECT_EQ(scrollScratch(state).feedbackGenerator->impactCount, step.impacts) << step.x;
        EXPECT_EQ(scrollScratch(state).feedbackGenerator->prepareCount, step.prepares) << step.x;
        EXPECT_EQ(state.lastMutation, ComposerStateMutation::timelineScrolled);
    }

    // Starting on a node: the first step inside its zone plays nothing.
    auto onNode = scene.state();
    onNode.document.playheadTick = 160;
    onNode = *scene.manager->applyScroll(onNode, 195);
    EXPECT_EQ(onNode.document.playheadTick, 160);
    EXPECT_EQ(scrollScratch(onNode).feedbackGenerator->impactCount, 0);

    // Released while shifted: the offset lands where the shift showed it.
    scene.controller->scrollView().setContentOffset(QPointF(195, 0));
    scene.manager->releaseDetent();
    EXPECT_EQ(scene.manager->detentOffset(), 0);
    EXPECT_DOUBLE_EQ(scene.controller->scrollView().contentOffset().x(), 192);
    model.endTracking(QPointF());

    // Without a finger down there are no detents, and the playhead never goes below 0.
    auto free = *scene.manager->applyScroll(scene.state(), 110);
    EXPECT_EQ(free.document.playheadTick, 92);
    EXPECT_EQ(scene.manager->applyScroll(scene.state(), -30)->document.playheadTick, 0);
}

// The project settings panel's lock switch.
composer_view_model::ComposerStateAction settingLock(bool isLocked)
{
    return { [isLocked](const ComposerState& state) {
        auto document = state.document;
        document.isLocked = isLocked;
        return std::optional(ComposerState { document, ComposerStateMutation::projectSettingsModified,
            project_settings_view::ProjectSettingsChangeType::locked, {} });
    } };
}

std::vector<QMessageBox*> openAlerts()
{
    std::vector<QMessageBox*> alerts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            alerts.push_back(box);
        }
    }
    return alerts;
}

void closeAlerts()
{
    for (QMessageBox* box : openAlerts()) {
        box->reject();
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return openAlerts().empty(); }, 20000));
}

// A locked project answers a click and a hold with the locked-project alert and changes nothing; a drag under way
// when the lock comes is dropped without an alert, and the strip scrolls again after it. Locking hides the tools.
TEST(ComposerTimelineViewManagerTest, ALockedProjectRefusesClicksAndDragsWithTheAlert)
{
    const auto selected = timelineLayer(1, 0, { 0, 300 });
    const auto other = timelineLayer(0, 200, { 0, 300 });
    auto locked = timelineDocument({ selected, other });
    locked.isLocked = true;
    ManagerScene scene(locked);
    int hides = 0;
    scene.manager->hideComposedElementTools = [&] { ++hides; };
    QWidget* strip = &scene.controller->scrollView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.controller->view()->window(), 20000));
    const auto index0 = scene.viewModel->undoManager().currentIndex();
    const auto before = scene.viewModel->document();

    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(400, 66));
    ASSERT_TRUE(QTest::qWaitFor([] { return openAlerts().size() == 1; }, 20000)) << "a click on another layer";
    closeAlerts();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(150, 20));
    ASSERT_TRUE(QTest::qWaitFor([] { return openAlerts().size() == 1; }, 20000)) << "a hold on the selected layer";
    QTest::mouseMove(strip, QPoint(210, 20));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(210, 20));
    EXPECT_EQ(openAlerts().size(), 1U) << "one alert for the whole drag";
    closeAlerts();
    EXPECT_EQ(scene.viewModel->document(), before);
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0);
    EXPECT_EQ(scene.toolToggles, 0);

    // Unlocked, a drag begins; the lock then comes and the rest of the drag changes nothing.
    scene.editorActions.onNext(settingLock(false));
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(150, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
    scene.editorActions.onNext(settingLock(true));
    EXPECT_EQ(hides, 1) << "locking hides the tools";
    const auto atLock = scene.viewModel->document();
    QTest::mouseMove(strip, QPoint(210, 20));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(210, 20));
    EXPECT_EQ(scene.viewModel->document(), atLock);
    EXPECT_TRUE(openAlerts().empty());
    EXPECT_TRUE(scene.controller->scrollView().isScrollEnabled());
    const auto playhead = scene.viewModel->document().playheadTick;
    wheelOneNotchDown(strip);
    EXPECT_EQ(scene.viewModel->document().playheadTick, playhead + 40) << "the wheel still scrolls";
}

TEST(ComposerTimelineViewManagerTest, FlingSnapsToANodeOnlyFromOutside)
{
    const auto layer = timelineLayer(0, 100, { 0, 60, 120 });
    ManagerScene scene(timelineDocument({ layer }));
    auto& strip = scene.controller->scrollView();
    strip.setContentOffset(QPointF(0, 0));
    EXPECT_EQ(scene.manager->adjustedScrollTarget(QPointF(150, 7)), QPointF(120, 7));
    EXPECT_DOUBLE_EQ(scene.manager->adjustedScrollTarget(QPointF(80, 7)).x(), 67 * 1.2) << "more than 36 points away";
    strip.setContentOffset(QPointF(100, 0));
    EXPECT_DOUBLE_EQ(scene.manager->adjustedScrollTarget(QPointF(130, 0)).x(), 108 * 1.2) << "rounded to a tick";
}

TEST(ComposerTimelineViewManagerTest, TapsToggleToolsOrSelect)
{
    // The selected layer on row 1 (x 100 to 244), another on row 0 (x 340 to 484).
    const auto selected = timelineLayer(1, 0);
    const auto other = timelineLayer(0, 200);
    ManagerScene scene(timelineDocument({ selected, other }));
    const auto state = scene.state();
    EXPECT_FALSE(scene.manager->applyTap(state, { 150, 20 }));
    EXPECT_EQ(scene.toolToggles, 1);
    const auto picked = scene.manager->applyTap(state, { 400, 60 });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->document.selectedComposedElement->id, other.id);
    EXPECT_EQ(picked->document.playheadTick, 200) << "pulled into the layer";
    EXPECT_EQ(picked->lastMutation, ComposerStateMutation::composedElementSelected);
    EXPECT_FALSE(scene.manager->applyTap(state, { 700, 60 })) << "an empty place of a row";
    EXPECT_EQ(scene.toolToggles, 1);
}

// The content reaches a minute past a layer that starts after the first hour: the strip scrolls to it and a tap
// there selects it.
TEST(ComposerTimelineViewManagerTest, ALayerAfterTheFirstHourCanBeReachedAndSelected)
{
    const auto late = timelineLayer(0, 3700 * 60, { 0, 120 });
    ManagerScene scene(timelineDocument({ timelineLayer(1, 0), late }));
    const double lateX = 1.2 * static_cast<double>(late.startTick);
    EXPECT_GE(scene.controller->scrollView().scrollModel().maximumOffset().x(), lateX + 1.2 * 120);
    const auto picked = scene.manager->applyTap(scene.state(), { lateX + 100 + 60, 60 });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->document.selectedComposedElement->id, late.id);
    EXPECT_EQ(picked->document.playheadTick, late.startTick);
}

TEST(ComposerTimelineViewManagerTest, OneRowAndCompactSimpleTapsOnlyCountOnTheSelection)
{
    const auto selected = timelineLayer(1, 0);
    ManagerScene oneRow(timelineDocument({ selected, timelineLayer(0, 0) }), false, { 400, 45 });
    EXPECT_FALSE(oneRow.manager->applyTap(oneRow.state(), { 150, 60 }));
    EXPECT_EQ(oneRow.toolToggles, 1);
    EXPECT_FALSE(oneRow.manager->applyTap(oneRow.state(), { 390, 20 }));
    EXPECT_EQ(oneRow.toolToggles, 1);

    // Simple style, compact: row 1 of three is open from y 11 to 56.
    ManagerScene simple(timelineDocument({ selected, timelineLayer(2, 0) }), true, { 400, 67 });
    EXPECT_FALSE(simple.manager->applyTap(simple.state(), { 150, 5 }));
    EXPECT_EQ(simple.toolToggles, 0);
    EXPECT_FALSE(simple.manager->applyTap(simple.state(), { 150, 20 }));
    EXPECT_EQ(simple.toolToggles, 1);
}

TEST(ComposerTimelineViewManagerTest, SimpleStyleRowsPastTheViewAreScrolledToAndPicked)
{
    // Four rows in a view of three: the bottom one, row 0, lies from 138 to 183 in the content.
    auto document = timelineDocument({ timelineLayer(1, 0), timelineLayer(0, 0) }, 4);
    ManagerScene scene(document, true, { 400, 137 });
    QWidget* strip = &scene.controller->scrollView();
    const auto& stripes = scene.controller->backgroundView();
    const auto bottomStripe = [&] { return stripes.stripeFrame(3).value_or(QRectF()); };
    EXPECT_EQ(scene.controller->scrollView().scrollModel().contentSize().height(), 183);
    EXPECT_EQ(stripes.highlightedIndex(), 2) << "row 1, the selected one, is the third from the top";
    EXPECT_GT(bottomStripe().bottom(), 137);

    // Shift and the wheel bring the bottom row into view; a click on it picks its layer.
    QWheelEvent wheel(QPointF(200, 60), strip->mapToGlobal(QPointF(200, 60)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip, &wheel);
    EXPECT_EQ(scene.controller->scrollView().contentOffset().y(), 46);
    EXPECT_EQ(bottomStripe(), QRectF(0, 92, 400, 45));
    const QPointF onTheBottomRow = QPointF(110, 110) + scene.controller->scrollView().contentOffset();
    const auto picked = scene.manager->applyTap(scene.state(), onTheBottomRow);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->document.selectedLayerIndex, 0);

    // A row picked elsewhere (its add button) is scrolled into view, and its stripe highlighted there.
    scene.controller->scrollView().setContentOffset({ scene.controller->scrollView().contentOffset().x(), 0 });
    scene.editorActions.onNext({ [](const ComposerState& state) {
        return std::optional(ComposerState {
            worker::selectingLayerIndex(state.document, 0), ComposerStateMutation::composedElementSelected, {}, {} });
    } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.viewModel->document().selectedLayerIndex == 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bottomStripe() == QRectF(0, 92, 400, 45); }, 20000)) << bottomStripe().y();
    EXPECT_EQ(stripes.highlightedIndex(), 3);

    // Opened with the bottom row picked, the timeline shows it there, its stripe with it.
    ManagerScene opened(timelineDocument({ timelineLayer(0, 0), timelineLayer(1, 0) }, 4), true, { 400, 137 });
    EXPECT_EQ(opened.controller->scrollView().contentOffset().y(), 46);
    EXPECT_EQ(opened.controller->backgroundView().stripeFrame(3), QRectF(0, 92, 400, 45));
}

TEST(ComposerTimelineViewManagerTest, APageTurnedWhereAPdfLayerStartsShowsOnItsTiles)
{
    // Each PDF's thumbnail is the colour of the page it starts on.
    const QColor pageColours[] = { Qt::red, Qt::green, Qt::blue };
    const auto cache = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
    auto source = std::make_shared<composer_view::TimelineThumbnailSource>();
    source->cache = cache.get();
    source->provider
        = [&pageColours](
              const model::ComposableElementWrapper& element) -> std::shared_ptr<const model::ThumbnailProvider> {
        const model::PDFElement* pdf = element.pdfElement();
        if (pdf == nullptr) {
            return nullptr;
        }
        const QColor colour = pageColours[worker::startingPage(*pdf)];
        return std::make_shared<const worker::SinglePictureThumbnails>(pdf->id(), [colour](const QSizeF&) {
            QImage page(8, 5, QImage::Format_RGB32);
            page.fill(colour);
            return platform::async::Promise<QImage>::resolved(page);
        });
    };
    auto layer = timelineLayer(0, 0);
    layer.element = model::PDFElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), 3);
    ManagerScene scene(timelineDocument({ layer }), true, { 400, 137 }, 1000, { source, {} });
    const auto tileShows = [&](const QColor& colour) {
        const auto tiles = scene.controller->layerTiles();
        return !tiles.empty() && !tiles.front().tiles.empty() && tiles.front().tiles.front()->image()
            && tiles.front().tiles.front()->image()->pixelColor(0, 0) == colour;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileShows(Qt::red); }, 20000)) << "the first page before any turn";

    // Two turns where the layer starts, as the editor records them; then undone.
    const auto turningTo = [](std::optional<std::vector<model::PDFPageTick>> ticks) {
        return composer_view_model::ComposerStateAction { [ticks](const ComposerState& state) {
            model::CompositionDocument document = state.document;
            model::ComposedElement turned = document.composition.composedElements.front();
            model::PDFElement pdf = *turned.element.pdfElement();
            pdf.pageTicks = ticks;
            turned.element = pdf;
            document = worker::settingComposedElements(document, document.maxLayerCount, { turned }, 0);
            return std::optional(
                ComposerState { document, ComposerStateMutation::composedElementPropertyModified, {}, {} });
        } };
    };
    scene.editorActions.onNext(turningTo(std::vector<model::PDFPageTick> { { 0, 2 } }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tileShows(Qt::blue); }, 20000)) << "the page turned to";
    scene.editorActions.onNext(turningTo(std::nullopt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tileShows(Qt::red); }, 20000)) << "the first page again";
}

TEST(ComposerTimelineViewManagerTest, ResizeHandleSnapsToOneRowAndRemembersItsHeight)
{
    ManagerScene scene(timelineDocument({ timelineLayer(0, 0), timelineLayer(1, 0) }));
    auto& manager = *scene.manager;
    manager.handleCursorHandlePan(platform::ui::GestureState::began, 500);
    EXPECT_FALSE(manager.isSingleLayerMode());
    manager.handleCursorHandlePan(platform::ui::GestureState::changed, 500 + 137 - 56);
    EXPECT_EQ(scene.controller->view()->height(), 45) << "under 57 gives one row";
    manager.handleCursorHandlePan(platform::ui::GestureState::ended, 0);
    EXPECT_TRUE(manager.isSingleLayerMode());

    // Expanding with nothing remembered: 229 points.
    manager.toggleSingleLayerMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.isSingleLayerMode() && !scene.viewModel->isAnimating; }, 20000));
    EXPECT_EQ(scene.controller->view()->height(), 229);

    manager.handleCursorHandlePan(platform::ui::GestureState::began, 500);
    manager.handleCursorHandlePan(platform::ui::GestureState::changed, 500 + 229 - 180);
    manager.handleCursorHandlePan(platform::ui::GestureState::ended, 0);
    EXPECT_EQ(scene.controller->view()->height(), 180);
    manager.toggleSingleLayerMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.isSingleLayerMode() && !scene.viewModel->isAnimating; }, 20000));
    EXPECT_EQ(scene.controller->view()->height(), 45);
    manager.toggleSingleLayerMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.isSingleLayerMode() && !scene.viewModel->isAnimating; }, 20000));
    EXPECT_EQ(scene.controller->view()->height(), 180) << "the remembered height";
}

TEST(ComposerTimelineViewManagerTest, ExpandingIsCappedByTheScreen)
{
    ManagerScene scene(timelineDocument({ timelineLayer(0, 0) }), false, { 400, 45 }, 400);
    ASSERT_TRUE(scene.manager->isSingleLayerMode());
    scene.manager->toggleSingleLayerMode();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !scene.viewModel->isAnimating && !scene.manager->isSingleLayerMode(); }, 20000));
    EXPECT_EQ(scene.controller->view()->height(), 178);
}

// The wheel moves time, Shift+wheel the rows, a trackpad by its pixels; none of them stops at the selected layer's
// node at tick 45 (offset 54), which a finger would.
TEST(ComposerTimelineViewManagerTest, WheelAndTrackpadScrollWithoutDetents)
{
    std::vector<model::ComposedElement> layers { timelineLayer(7, 0, { 0, 45, 120 }) };
    for (std::int64_t row = 0; row < 7; ++row) {
        layers.push_back(timelineLayer(row, 0));
    }
    ManagerScene scene(timelineDocument(layers), false, { 400, 45 });
    scene.manager->toggleSingleLayerMode();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !scene.manager->isSingleLayerMode() && !scene.viewModel->isAnimating; }, 20000));
    QWidget* strip = &scene.controller->scrollView();
    struct Step {
        const char* name;
        QPoint pixels;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        QPointF moved;
    };
    const std::vector<Step> steps {
        { "a notch", {}, { 0, -120 }, Qt::NoModifier, { 48, 0 } },
        { "a trackpad sideways", { -30, 0 }, { -30, 0 }, Qt::NoModifier, { 30, 0 } },
        { "a trackpad up", { 0, -10 }, { 0, -10 }, Qt::NoModifier, { 10, 0 } },
        { "Shift and a notch", {}, { 0, -120 }, Qt::ShiftModifier, { 0, 48 } },
        { "a notch back", {}, { 0, 120 }, Qt::NoModifier, { -48, 0 } },
    };
    for (const auto& step : steps) {
        const QPointF before = scene.controller->scrollView().contentOffset();
        QWheelEvent wheel(QPointF(200, 20), strip->mapToGlobal(QPointF(200, 20)), step.pixels, step.angle, Qt::NoButton,
            step.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
        const QPointF after = scene.controller->scrollView().contentOffset();
        EXPECT_EQ(after - before, step.moved) << step.name;
        EXPECT_EQ(scene.viewModel->document().playheadTick, std::llround(after.x() / 1.2)) << step.name;
        EXPECT_EQ(scene.manager->detentOffset(), 0) << step.name;
    }
}

// A quick mouse drag on an empty row scrolls the strip; passing the selected layer's node at tick 100 (offset
// 120) holds the playhead there with one impact.
TEST(ComposerTimelineViewManagerTest, AQuickDragOfTheStripHoldsAtANode)
{
    ManagerScene scene(timelineDocument({ timelineLayer(0, 100, { 0, 60, 120 }) }));
    QWidget* strip = &scene.controller->scrollView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.controller->view()->window(), 20000));
    struct Step {
        int x;
        double offset;
        std::int64_t playhead;
        double shift;
        int impacts;
    };
    const std::vector<Step> steps {
        { 340, 0, 0, 0, -1 }, // the first 10 points decide for a scroll
        { 300, 40, 33, 0, 0 },
        { 240, 100, 83, 0, 0 },
        { 230, 110, 100, -10, 1 }, // into the zone: held at the node, one impact
        { 220, 120, 100, 0, 1 },
        { 210, 130, 100, 10, 1 },
    };
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(350, 70));
    for (const auto& step : steps) {
        QTest::mouseMove(strip, QPoint(step.x, 70));
        const auto state = scene.viewModel->state();
        const auto* scratch = std::any_cast<TimelineScrollScratchState>(&state.scratchState);
        EXPECT_DOUBLE_EQ(scene.controller->scrollView().contentOffset().x(), step.offset) << step.x;
        EXPECT_EQ(state.document.playheadTick, step.playhead) << step.x;
        EXPECT_EQ(scene.manager->detentOffset(), step.shift) << step.x;
        EXPECT_EQ(scratch != nullptr ? scratch->feedbackGenerator->impactCount : -1, step.impacts) << step.x;
    }
    // The quick release flings on, without detents and with the hold let go.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(210, 70));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.manager->detentOffset() == 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.viewModel->state().hasScratchState(); }, 20000));
}

// As a user works: the wheel moves the playhead, a hold and drag moves a layer to another time and row as one
// undo step, Escape cancels a drag, a hold and drag on a node trims, a click selects another layer and a click on
// the selected one toggles its tools.
TEST(ComposerTimelineViewManagerTest, WorksWithMouseAndWheel)
{
    const auto first = timelineLayer(1, 0, { 0, 300 });
    const auto second = timelineLayer(0, 200, { 0, 300 });
    ManagerScene scene(timelineDocument({ first, second }));
    QWidget* strip = &scene.controller->scrollView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.controller->view()->window(), 20000));

    wheelOneNotchDown(strip);
    EXPECT_EQ(scene.viewModel->document().playheadTick, 40) << "a notch is 48 points";
    EXPECT_TRUE(scene.viewModel->state().hasScratchState()) << "the wheel's scroll goes on until the wheel rests";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.viewModel->state().hasScratchState(); }, 20000));

    // Hold on the first layer (row 1), then drag it 120 points later and into the lowest quarter of row 0: it
    // becomes a row of its own under the second layer, which moves up.
    const auto index0 = scene.viewModel->undoManager().currentIndex();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(150, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
    QTest::mouseMove(strip, QPoint(210, 50));
    QTest::mouseMove(strip, QPoint(270, 85));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(270, 85));
    const auto moved = scene.viewModel->document();
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0 + 1);
    EXPECT_EQ(layerWithId(moved, first.id).startTick, 100);
    EXPECT_EQ(layerWithId(moved, first.id).layerIndex, 0);
    EXPECT_EQ(layerWithId(moved, second.id).layerIndex, 1);
    EXPECT_EQ(layerWithId(moved, second.id).startTick, 200);

    // A drag cancelled with Escape leaves the document and the history.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(150, 66));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
    QTest::mouseMove(strip, QPoint(300, 66));
    QTest::keyClick(strip, Qt::Key_Escape);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(300, 66));
    EXPECT_EQ(scene.viewModel->document(), moved);
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0 + 1);

    // The drag ended with the first layer's start (tick 100) under the cursor: hold on its first node and drag it
    // 60 points later, a trim.
    ASSERT_DOUBLE_EQ(scene.controller->scrollView().contentOffset().x(), 120);
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 66));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
    EXPECT_EQ(scene.viewModel->state().lastMutation, ComposerStateMutation::composedElementTrimmed);
    QTest::mouseMove(strip, QPoint(160, 66));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(160, 66));
    const auto trimmed = *scene.viewModel->document().selectedComposedElement;
    EXPECT_EQ(trimmed.startTick, 150);
    EXPECT_EQ(trimmed.duration(), 250);
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0 + 2);

    // The trim left tick 150 under the cursor; the second layer (ticks 200 to 500) lies on the top row from x 160.
    ASSERT_DOUBLE_EQ(scene.controller->scrollView().contentOffset().x(), 180);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(300, 20));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return scene.viewModel->document().selectedComposedElement->id == second.id; }, 20000));
    EXPECT_EQ(scene.viewModel->state().lastMutation, ComposerStateMutation::composedElementSelected);
    EXPECT_EQ(scene.viewModel->document().playheadTick, 200) << "pulled into the layer";
    EXPECT_EQ(scene.toolToggles, 0);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(300, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.toolToggles == 1; }, 20000));
    EXPECT_EQ(scene.viewModel->document().selectedComposedElement->id, second.id);
}

} // namespace
} // namespace composer_view_test
