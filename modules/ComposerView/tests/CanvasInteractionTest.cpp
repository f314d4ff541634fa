// The canvas as a user works it: mouse (one finger), wheel and keys on a shown editor canvas.
#include "CanvasStage.hpp"

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <CoreDataModel/ValueTransformers.hpp>
#include <DemoOverlayView/DemoOverlayView.hpp>
#include <Model/CameraElement.hpp>
#include <Model/CompositionViewBounds.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/RecordInputs.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::UndoOperation;
using namespace composer_view_test;

// Red A, green B and blue C overlap at the canvas centre, C on top.
model::CompositionDocument threeLayers()
{
    return emptyDocument({ colouredLayer(Qt::red, { -60, 0 }, 0), colouredLayer(Qt::green, { 0, 0 }, 1),
        colouredLayer(Qt::blue, { 60, 0 }, 2) });
}

ComposerStateAction selecting(std::size_t index)
{
    return { [index](const ComposerState& state) {
        const QUuid id = state.document.composition.composedElements.at(index).id;
        return std::optional(ComposerState { worker::selectingComposedElement(state.document, id),
            ComposerStateMutation::composedElementSelected, {}, {} });
    } };
}

ComposerStateAction committingLock(bool isLocked)
{
    return { [isLocked](const ComposerState& state) {
        auto document = state.document;
        document.isLocked = isLocked;
        return std::optional(ComposerState { document, ComposerStateMutation::projectSettingsModified, {}, {} });
    } };
}

class CanvasInteractionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(stage.exposed); }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                box->reject();
            }
        }
    }

    QWindow* window() { return stage.window.windowHandle(); }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window(), button, {}, from);
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(window(), from + (to - from) * step / 6);
        }
        QTest::mouseRelease(window(), button, {}, to);
        platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    QString selectedColour()
    {
        const auto& selected = stage.viewModel->document().selectedComposedElement;
        if (!selected) {
            return QStringLiteral("none");
        }
        const auto& layers = stage.viewModel->document().composition.composedElements;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (layers[i].id == selected->id) {
                return QString(QChar('A' + static_cast<int>(i)));
            }
        }
        return QStringLiteral("?");
    }
    std::shared_ptr<const rendering_model::SegmentedRenderingModel> selectedModel()
    {
        return composer_view::segmentedModel(*stage.viewModel->document().selectedComposedElement);
    }
    std::int64_t undoIndex() { return stage.viewModel->undoManager().currentIndex(); }

    platform::testing::FocusLock focus;
    CanvasStage stage { threeLayers() };
};

TEST_F(CanvasInteractionTest, ClicksCycleThroughTheLayersUnderThePointer)
{
    const QPoint centre(400, 300);
    int taps = 0;
    const auto tapAndWait = [&](const QString& expected) {
        // Each click a pixel apart: the router takes an identical event for the copy sent to a parent view.
        auto touches = platform::ui::testing::touchSequence(stage.canvas->view());
        const QPoint at = centre + QPoint(taps++ % 3, 0);
        const std::int64_t before = undoIndex();
        touches.press(1, at, stage.canvas->view()).commit();
        touches.release(1, at, stage.canvas->view()).commit();
        return stage.waitFor([&](const ComposerState&) { return selectedColour() == expected; })
            && undoIndex() == before + 1;
    };
    EXPECT_TRUE(tapAndWait("C"));
    stage.clock += 1;
    EXPECT_TRUE(tapAndWait("B"));
    stage.clock += 1;
    EXPECT_TRUE(tapAndWait("A"));
    stage.clock += 1;
    EXPECT_TRUE(tapAndWait("C"));
    stage.clock += 1;
    EXPECT_TRUE(tapAndWait("B"));
    // The cycle goes on while the taps come less than 3 seconds apart...
    stage.clock += 2.5;
    EXPECT_TRUE(tapAndWait("A")) << "2.5 s after the last tap the cycle goes on";
    stage.clock += 1;
    EXPECT_TRUE(tapAndWait("C"));
    stage.clock += 1;
    EXPECT_TRUE(tapAndWait("B"));
    // ... and starts again from the top layer under the pointer after a pause of 3 seconds,
    stage.clock += 3;
    EXPECT_TRUE(tapAndWait("C")) << "3 s after the last tap the top layer";
    // unless that one is selected already.
    stage.clock += 4;
    EXPECT_TRUE(tapAndWait("B")) << "a pause with the top layer selected goes on to the next";
}

TEST_F(CanvasInteractionTest, DragMovesTheSelectedLayerAsOneUndoStep)
{
    stage.send(selecting(2));
    const std::int64_t before = undoIndex();
    const double k = stage.manager->fitFactor();
    drag(QPoint(470, 315), QPoint(530, 345));
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) { return !state.hasScratchState(); }));
    const QPointF moved = selectedModel()->location(0);
    EXPECT_NEAR(moved.x(), 60 + 60 / k, 1.0);
    EXPECT_NEAR(moved.y(), 30 / k, 1.0);
    EXPECT_EQ(undoIndex(), before + 1);
    EXPECT_EQ(stage.viewModel->state().lastMutation, ComposerStateMutation::renderingModelEnded);
    stage.viewModel->undoSubject().onNext(UndoOperation::undo);
    EXPECT_EQ(selectedModel()->location(0), QPointF(60, 0));
}

TEST_F(CanvasInteractionTest, CornerHandleRotatesAsOneUndoStep)
{
    stage.send(selecting(1));
    const std::int64_t before = undoIndex();
    const auto box = composer_view::ComposerTransformTool::compositionBoxWithProvider(
        *stage.viewModel->document().selectedComposedElement, *stage.manager, 0);
    ASSERT_TRUE(box);
    const QPointF corner = box->outerViewCorners[0];
    const QPointF centre(400, 300);
    const QPointF offset = corner - centre;
    // A quarter turn about the layer's location, at the same distance.
    const QPointF turned = centre + QPointF(-offset.y(), offset.x());
    QTest::mousePress(window(), Qt::LeftButton, {}, corner.toPoint());
    for (int step = 1; step <= 8; ++step) {
        const double angle = std::numbers::pi / 2 * step / 8;
        const QPointF at = centre
            + QPointF(offset.x() * std::cos(angle) - offset.y() * std::sin(angle),
                offset.x() * std::sin(angle) + offset.y() * std::cos(angle));
        QTest::mouseMove(window(), at.toPoint());
    }
    QTest::mouseRelease(window(), Qt::LeftButton, {}, turned.toPoint());
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) { return !state.hasScratchState(); }));
    EXPECT_NEAR(std::remainder(selectedModel()->rotation(0) - std::numbers::pi / 2, 2 * std::numbers::pi), 0, 0.02);
    EXPECT_EQ(undoIndex(), before + 1);
}

TEST_F(CanvasInteractionTest, ShiftDuringADragTogglesSnapping)
{
    stage.send(selecting(1));
    const auto box = composer_view::ComposerTransformTool::compositionBoxWithProvider(
        *stage.viewModel->document().selectedComposedElement, *stage.manager, 0);
    ASSERT_TRUE(box);
    const QPoint corner = box->outerViewCorners[0].toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(window(), corner + QPoint(-20, 25));
    QTest::mouseMove(window(), corner + QPoint(-30, 45));
    ComposerState during = stage.viewModel->state();
    const auto* tool = std::any_cast<composer_view::ToolState>(&during.scratchState);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isOperationResolved);
    const bool snapping = tool->useDetents;
    QTest::keyPress(stage.canvas->view(), Qt::Key_Shift);
    QTest::keyRelease(stage.canvas->view(), Qt::Key_Shift);
    QTest::mouseMove(window(), corner + QPoint(-31, 46));
    during = stage.viewModel->state();
    tool = std::any_cast<composer_view::ToolState>(&during.scratchState);
    ASSERT_NE(tool, nullptr);
    EXPECT_NE(tool->useDetents, snapping);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, corner + QPoint(-31, 46));
}

TEST_F(CanvasInteractionTest, CtrlWheelZoomsAtThePointerAndMiddleDragPans)
{
    const QPoint at(560, 200);
    const QPointF canvasPoint = stage.manager->viewToCanvasTransform().map(QPointF(at));
    const std::int64_t before = undoIndex();
    platform::ui::testing::ctrlWheel(stage.canvas->view(), at, 2);
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) {
        return !state.hasScratchState() && state.lastMutation == ComposerStateMutation::viewCenterScale;
    }));
    EXPECT_GT(stage.viewModel->document().viewScale, 1);
    const QPointF under = stage.manager->canvasToViewTransform().map(canvasPoint);
    EXPECT_NEAR(under.x(), at.x(), 1.0);
    EXPECT_NEAR(under.y(), at.y(), 1.0);
    EXPECT_EQ(undoIndex(), before + 1);

    const QPointF centreBefore = stage.viewModel->document().viewCenter;
    const double scale = stage.manager->canvasToViewTransform().m11();
    drag(QPoint(300, 300), QPoint(380, 340), Qt::MiddleButton);
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) { return !state.hasScratchState(); }));
    const QPointF centreAfter = stage.viewModel->document().viewCenter;
    // The view follows the pointer once it has moved past the recognizer's hysteresis.
    const QPointF moved = (centreBefore - centreAfter) * scale;
    EXPECT_NEAR(moved.x() / moved.y(), 2.0, 0.1);
    EXPECT_GT(moved.x(), 80 - 2 * common::PanZoomGestureRecognizer::panHysteresis);
    EXPECT_LE(moved.x(), 80.01);
    EXPECT_EQ(undoIndex(), before + 2);
}

TEST_F(CanvasInteractionTest, ZoomStopsAtTheLargestScaleAProjectKeeps)
{
    // Ninety notches would scale the view by 1.2^90, about 1.3e7: a project saved so would not read back.
    platform::ui::testing::ctrlWheel(stage.canvas->view(), QPoint(560, 200), 90);
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) {
        return !state.hasScratchState() && state.lastMutation == ComposerStateMutation::viewCenterScale;
    }));
    EXPECT_DOUBLE_EQ(stage.viewModel->document().viewScale, model::CompositionDocument::largestViewScale);
    EXPECT_TRUE(model::CompositionDocument::isViewScaleWithinBounds(stage.viewModel->document().viewScale));
}

TEST_F(CanvasInteractionTest, DoubleClickResetsTheSelectedLayersMotion)
{
    stage.send(selecting(0));
    const std::int64_t before = undoIndex();
    auto touches = platform::ui::testing::touchSequence(stage.canvas->view());
    for (const QPoint at : { QPoint(320, 300), QPoint(321, 300) }) {
        touches.press(1, at, stage.canvas->view()).commit();
        touches.release(1, at, stage.canvas->view()).commit();
    }
    ASSERT_TRUE(stage.waitFor(
        [](const ComposerState& state) { return state.lastMutation == ComposerStateMutation::renderingModelEnded; }));
    EXPECT_EQ(selectedModel()->location(0), QPointF(0, 0));
    EXPECT_EQ(selectedColour(), "A");
    EXPECT_EQ(undoIndex(), before + 1);
}

TEST_F(CanvasInteractionTest, LockedProjectRefusesDragsAlsoAfterAnUndoAcrossTheUnlock)
{
    stage.send(selecting(2));
    stage.send(committingLock(true));
    drag(QPoint(470, 315), QPoint(530, 345));
    EXPECT_EQ(selectedModel()->location(0), QPointF(60, 0));
    TearDown();
    stage.send(committingLock(false));
    stage.viewModel->undoSubject().onNext(UndoOperation::undo);
    ASSERT_TRUE(stage.viewModel->document().isLocked);
    drag(QPoint(470, 315), QPoint(530, 345));
    EXPECT_EQ(selectedModel()->location(0), QPointF(60, 0)) << "the lock came back with the undo";
}

TEST_F(CanvasInteractionTest, TheDemoOverlayShowsTheFingersOfAGestureOnly)
{
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    demo_overlay_view::DemoOverlayView::show();
    auto* demo = demo_overlay_view::DemoOverlayView::current();
    ASSERT_NE(demo, nullptr);
    stage.send(selecting(2));
    const QPoint from(470, 315);
    const QPoint to(500, 330);
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    QTest::mouseMove(window(), from + QPoint(15, 8));
    QTest::mouseMove(window(), to);
    const QPointF expected = demo->mapFromGlobal(stage.window.mapToGlobal(QPointF(to)));
    EXPECT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            const auto& fingers = demo->touchLocations();
            return fingers.size() == 1 && std::abs(fingers[0].x() - expected.x()) < 1
                && std::abs(fingers[0].y() - expected.y()) < 1;
        },
        std::chrono::seconds(10)));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(
        platform::async::MainQueue::runUntil([&] { return demo->touchLocations().empty(); }, std::chrono::seconds(10)));
    demo_overlay_view::DemoOverlayView::hide();
}

TEST(CanvasPanTest, ThePanFollowsTheMirrorOfTheFrontCamera)
{
    platform::testing::FocusLock focus;
    const model::ComposedElement camera(1, std::nullopt, std::nullopt, model::CameraElement(QUuid::createUuid()),
        QUuid::createUuid(), false, 0, nullptr, nullptr, motion({ { 0, {} }, { 600, {} } }), 0, std::nullopt, 0,
        nullptr);
    for (const bool front : { false, true }) {
        model::CompositionDocument document = emptyDocument({ camera });
        document.cameraPosition = front ? model::CameraPosition::front : model::CameraPosition::back;
        CanvasStage stage(document);
        ASSERT_TRUE(stage.exposed);
        // The editor shows the front camera's project mirrored.
        stage.manager->isMirrored = front;
        stage.manager->updateTransforms(stage.viewModel->document());
        QWindow* window = stage.window.windowHandle();
        QTest::mousePress(window, Qt::MiddleButton, {}, QPoint(300, 300));
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(window, QPoint(300 + 20 * step, 300));
        }
        QTest::mouseRelease(window, Qt::MiddleButton, {}, QPoint(420, 300));
        ASSERT_TRUE(stage.waitFor([](const ComposerState& state) {
            return !state.hasScratchState() && state.lastMutation == ComposerStateMutation::viewCenterScale;
        })) << front;
        const double x = stage.viewModel->document().viewCenter.x();
        EXPECT_TRUE(front ? x > 0 : x < 0) << front << ": " << x;
    }
}

// A store of its own in a temporary folder, holding the project as the gallery would store it.
struct SandboxedProject {
    explicit SandboxedProject(model::CompositionDocument& document)
        : store(configuration(folder.path()))
        , id(inserted(document))
    {
    }

    static persistent_store::PersistentStoreConfiguration configuration(const QString& folder)
    {
        persistent_store::PersistentStoreConfiguration made;
        made.applicationSupportDirectory = folder;
        made.transformers = core_data_model::valueTransformers();
        made.clipboardLayerUuid = [] { return std::optional<QString>(); };
        return made;
    }

    model::PersistentStoreId inserted(model::CompositionDocument& document)
    {
        persistent_store::RecordCreationInputs inputs;
        for (const auto& layer : document.composition.composedElements) {
            inputs.dataLocators.emplace(
                layer.element.id(), model::DataLocator::assetDirectoryFilename(layer.id.toString() + ".png"));
        }
        store.insertCompositionDocument(document, inputs, store.mainStoreIdentifier());
        return *document.persistentStoreId();
    }

    QTemporaryDir folder;
    persistent_store::PersistentStore store;
    model::PersistentStoreId id;
};

TEST(CanvasStoreTest, ADragIsAutosavedIntoTheProjectsSandboxedStore)
{
    platform::testing::FocusLock focus;
    // A generated project of three picture layers.
    model::CompositionDocument document = threeLayers();
    SandboxedProject sandbox(document);
    persistent_store::PersistentStore& store = sandbox.store;
    const model::PersistentStoreId& id = sandbox.id;
    int saves = 0;

    CanvasStage stage(
        document, true, false, QSize(800, 600), [&store, &saves](const model::CompositionDocument& saved) {
            ++saves;
            store.updateCompositionDocument(saved);
        });
    ASSERT_TRUE(stage.exposed);
    stage.send(selecting(2));
    QTest::mousePress(stage.window.windowHandle(), Qt::LeftButton, {}, QPoint(470, 315));
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(stage.window.windowHandle(), QPoint(470, 315) + QPoint(60, 30) * step / 6);
    }
    QTest::mouseRelease(stage.window.windowHandle(), Qt::LeftButton, {}, QPoint(530, 345));
    const QPointF moved
        = composer_view::segmentedModel(*stage.viewModel->document().selectedComposedElement)->location(0);
    ASSERT_NE(moved, QPointF(60, 0));
    // One quiet second later the store holds the moved layer.
    const auto storedLocation = [&] {
        const model::CompositionDocument stored = store.compositionDocument(id, nullptr);
        for (const auto& layer : stored.composition.composedElements) {
            if (layer.layerIndex == 2) {
                return composer_view::segmentedModel(layer)->location(0);
            }
        }
        return QPointF();
    };
    EXPECT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            const QPointF stored = storedLocation();
            return std::abs(stored.x() - moved.x()) < 1e-3 && std::abs(stored.y() - moved.y()) < 1e-3;
        },
        std::chrono::seconds(20)))
        << storedLocation().x() << "," << storedLocation().y() << " vs " << moved.x() << "," << moved.y() << " after "
        << saves << " saves";
}

TEST(CanvasStoreTest, ZoomedOutToTheFloorTheProjectReopensAtItAndDraws)
{
    using Bounds = model::CompositionViewBounds;
    platform::testing::FocusLock focus;
    model::CompositionDocument document = threeLayers();
    SandboxedProject sandbox(document);
    persistent_store::PersistentStore& store = sandbox.store;
    const model::PersistentStoreId& id = sandbox.id;
    {
        CanvasStage stage(document, true, false, QSize(800, 600),
            [&store](const model::CompositionDocument& saved) { store.updateCompositionDocument(saved); });
        ASSERT_TRUE(stage.exposed);
        // Five thousand notches out would scale the view by 1.2^-5000, which no double holds.
        platform::ui::testing::ctrlWheel(stage.canvas->view(), QPoint(560, 200), -5000);
        ASSERT_TRUE(stage.waitFor([](const ComposerState& state) {
            return !state.hasScratchState() && state.lastMutation == ComposerStateMutation::viewCenterScale;
        }));
        EXPECT_EQ(stage.viewModel->document().viewScale, Bounds::smallestScale);
        // Saved one quiet second later.
        EXPECT_TRUE(platform::async::MainQueue::runUntil(
            [&] { return store.compositionDocument(id, nullptr).viewScale != document.viewScale; },
            std::chrono::seconds(20)));
    }
    const model::CompositionDocument reopened = store.compositionDocument(id, nullptr);
    EXPECT_EQ(reopened.viewScale, Bounds::smallestScale);
    EXPECT_TRUE(Bounds::contains(reopened.viewCenter, reopened.viewScale))
        << reopened.viewCenter.x() << "," << reopened.viewCenter.y();

    // The layers, with the view read back, show where the canvas now maps them: C, on top, at its place.
    CanvasStage stage(document.setViewCenterScale(reopened.viewCenter, reopened.viewScale));
    ASSERT_TRUE(stage.exposed);
    const QPoint blueLayer = stage.manager->canvasToViewTransform().map(QPointF(60, 0)).toPoint();
    ASSERT_TRUE(QRect(QPoint(), stage.window.size()).contains(blueLayer)) << blueLayer.x() << "," << blueLayer.y();
    const QColor drawn = stage.grab().pixelColor(blueLayer);
    EXPECT_GT(drawn.blue(), 150) << drawn.name().toStdString();
    EXPECT_LT(drawn.red(), 80) << drawn.name().toStdString();
}

TEST(CanvasScreenshots, CheckerboardShadeAndOverlayInBothAppearances)
{
    platform::testing::FocusLock focus;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        for (const bool checkerboard : { true, false }) {
            CanvasStage stage(threeLayers(), true, checkerboard);
            ASSERT_TRUE(stage.exposed);
            stage.canvas->applyTraitCollection({ {}, {}, appearance });
            stage.canvas->updateBackground();
            stage.send(selecting(1));
            stage.viewModel->undoSubject().onNext(UndoOperation::pulse);
            const QImage image = stage.grab();
            const QString name = QStringLiteral("ComposerCanvas-%1-%2.png")
                                     .arg(checkerboard ? "checkerboard" : "plain",
                                         appearance == platform::ui::Appearance::light ? "light" : "dark");
            image.save(platform::testing::artifactPath(name));
            // Inside the canvas: the green layer over the black backdrop; outside: the shade.
            const QColor centre = image.pixelColor(360, 310);
            EXPECT_GT(centre.green(), 150) << name.toStdString();
            EXPECT_LT(centre.red(), 80) << name.toStdString();
            // The GPU view draws the checkerboard itself, for the screen shows nothing through it: beside each other
            // in the shade above the canvas, two of its tiles differ.
            const QImage drawn = stage.canvas->metalView()->grabFramebuffer();
            EXPECT_EQ(drawn.pixelColor(4, 4) != drawn.pixelColor(12, 4), checkerboard) << name.toStdString();
        }
    }
}

} // namespace
