#include "ToolsFakes.hpp"
#include "ToolsFixtures.hpp"

#include <ComposerTools/CanvasViewController.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <GestureDriving.hpp>
#include <SettleEvents.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using composer_tools_test::CountingDrawingDelegate;
using composer_tools_test::FakeGlobalRenderer;
using composer_tools_test::imageLayer;
using composer_tools_test::RecordingWorker;
using platform::reactive::PublishSubject;

// A shown 800 x 600 canvas over a store of one recorded picture layer, as the host sets it up once presented.
struct CanvasStage {
    std::shared_ptr<RecordingWorker> worker = std::make_shared<RecordingWorker>();
    std::shared_ptr<FakeGlobalRenderer> global = std::make_shared<FakeGlobalRenderer>();
    std::shared_ptr<CanvasViewController> canvas = std::make_shared<CanvasViewController>(global);
    PublishSubject<ControllerMutation> reducers;
    std::shared_ptr<ControllerStore> store;
    std::shared_ptr<CountingDrawingDelegate> delegate = std::make_shared<CountingDrawingDelegate>();
    QWidget window;

    explicit CanvasStage(std::int64_t playheadTick = 30)
    {
        model::ComposedElement layer = imageLayer();
        layer.worker = worker;
        std::vector<ControllerMutationStream> streams = canvas->stateObservables();
        streams.push_back(reducers.asObservable());
        store = std::make_shared<ControllerStore>(controllerStoreLabel, initialControllerModel(layer, playheadTick),
            ControllerAction::initState(), streams);
        window.resize(800, 600);
        canvas->view()->setParent(&window);
        canvas->view()->setGeometry(0, 0, 800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        canvas->overlayView()->drawingDelegate = delegate;
        canvas->setStore(store);
        settle();
        // The overlay comes with the view's first paint, which a loaded display may deliver after the settling.
        EXPECT_TRUE(waitFor([this] { return delegate->draws > 0; }));
        settle();
    }

    // Through the window, as the pointer's events arrive.
    void drag(QPoint from, QPoint to, Qt::MouseButton button)
    {
        QWindow* handle = window.windowHandle();
        QTest::mousePress(handle, button, {}, from);
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(handle, from + (to - from) * step / 6);
        }
        QTest::mouseRelease(handle, button, {}, to);
        settle();
    }

    bool waitFor(const std::function<bool()>& condition)
    {
        return platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return condition();
        }, std::chrono::milliseconds(10000));
    }

    void settle() { platform::async::testing::settleEvents(); }
};

TEST(CanvasViewControllerTest, TheFirstStateFitsAndRendersTheLayerAtThePlayhead)
{
    CanvasStage stage;
    ASSERT_EQ(stage.worker->renders.size(), 1u);
    EXPECT_DOUBLE_EQ(stage.worker->renders[0].localTick, 30);
    EXPECT_NE(stage.canvas->metalView()->renderer, nullptr);
    EXPECT_DOUBLE_EQ(stage.canvas->renderScale(), 3.84);
    EXPECT_EQ(stage.canvas->canvasToViewTransform().map(QPointF(0, 0)), QPointF(400, 300));
    EXPECT_GT(stage.delegate->draws, 0);
}

struct RefreshCase {
    const char* name;
    ComposedElementToolRefreshType refreshType;
    bool renders;
    bool redrawsOverlay;
};

TEST(CanvasViewControllerTest, ToolEditsRedrawWhatTheirRefreshTypeAsks)
{
    const std::vector<RefreshCase> cases {
        { "render", ComposedElementToolRefreshType::render, true, false },
        { "overlay", ComposedElementToolRefreshType::overlay, false, true },
        { "both", { ComposedElementToolRefreshType::render, ComposedElementToolRefreshType::overlay }, true, true },
        { "nothing", {}, false, false },
    };
    for (const RefreshCase& c : cases) {
        CanvasStage stage;
        const std::size_t renders = stage.worker->renders.size();
        stage.delegate->draws = 0;
        stage.canvas->rendererOptions = metal_globals::RendererOptions { metal_globals::RendererOptions::noCrop };
        stage.reducers.onNext(toolEditReducer([](const model::ComposedElement& layer) { return layer; }, c.refreshType));
        stage.settle();
        EXPECT_EQ(stage.worker->renders.size() > renders, c.renders) << c.name;
        EXPECT_EQ(stage.delegate->draws > 0, c.redrawsOverlay) << c.name;
        if (c.renders) {
            EXPECT_EQ(stage.worker->renders.back().options, metal_globals::RendererOptions::noCrop) << c.name;
        }
    }
}

TEST(CanvasViewControllerTest, ScrollingShowsTheWholeProjectThenTheLayerOnceTheVideoIsSought)
{
    CanvasStage stage;
    const std::size_t renders = stage.worker->renders.size();
    stage.reducers.onNext(timelineScrollReducer(120, 600));
    stage.reducers.onNext(timelineScrollReducer(144, 600));
    stage.settle();
    EXPECT_FALSE(stage.canvas->overlayView()->isVisible());
    EXPECT_TRUE(stage.canvas->isGlobalRender());
    EXPECT_EQ(stage.global->calls, (std::vector<std::string> { "attach", "render 100", "render 120" }));
    EXPECT_EQ(stage.global->attachedView, stage.canvas->metalView());
    EXPECT_EQ(stage.worker->renders.size(), renders);

    stage.reducers.onNext(timelineScrollEndReducer());
    stage.settle();
    EXPECT_EQ(stage.global->calls.back(), "detach");
    EXPECT_FALSE(stage.canvas->isGlobalRender());
    EXPECT_TRUE(stage.canvas->overlayView()->isVisible());
    ASSERT_EQ(stage.worker->seeks, std::vector<double> { 120 });
    // Only once the video stands at the new tick.
    EXPECT_EQ(stage.worker->renders.size(), renders);
    stage.worker->finishSeeks();
    stage.settle();
    ASSERT_EQ(stage.worker->renders.size(), renders + 1);
    EXPECT_DOUBLE_EQ(stage.worker->renders.back().localTick, 120);
}

TEST(CanvasViewControllerTest, CtrlWheelZoomsAtThePointerAndMiddleDragPans)
{
    CanvasStage stage;
    QWidget* overlay = stage.canvas->overlayView();
    const QPoint pointer(600, 200);
    const QPointF under = stage.canvas->viewToCanvasTransform().map(QPointF(pointer));
    platform::ui::testing::ctrlWheel(overlay, pointer, 2);
    ASSERT_TRUE(stage.waitFor([&] { return !stage.store->model().hasScratch(); }));
    const ControllerDocument zoomed = stage.store->model().document;
    EXPECT_GT(zoomed.viewScale, 1);
    const QPointF shown = stage.canvas->canvasToViewTransform().map(under);
    EXPECT_NEAR(shown.x(), pointer.x(), 1.0);
    EXPECT_NEAR(shown.y(), pointer.y(), 1.0);

    const QPointF before = stage.canvas->canvasToViewTransform().map(QPointF(0, 0));
    stage.drag(QPoint(300, 300), QPoint(380, 340), Qt::MiddleButton);
    ASSERT_TRUE(stage.waitFor([&] { return !stage.store->model().hasScratch(); }));
    const QPointF after = stage.canvas->canvasToViewTransform().map(QPointF(0, 0));
    // The picture follows the pointer once it has moved past the recognizer's hysteresis.
    const QPointF moved = after - before;
    EXPECT_NEAR(moved.x() / moved.y(), 2.0, 0.1);
    EXPECT_GT(moved.x(), 80 - 2 * common::PanZoomGestureRecognizer::panHysteresis);
    EXPECT_LE(moved.x(), 80.01);
    EXPECT_FALSE(stage.store->model().hasScratch());
    EXPECT_DOUBLE_EQ(stage.store->model().document.viewScale, zoomed.viewScale);
}

TEST(CanvasViewControllerTest, AResizeKeepsCentreAndZoomAndFitsAgain)
{
    CanvasStage stage;
    stage.reducers.onNext([](const ControllerModel& model) {
        ControllerModel next = model;
        next.document.viewCenter = QPointF(10, 5);
        next.document.viewScale = 2;
        return std::optional(ControllerState { next, ControllerAction::viewCenterScale() });
    });
    stage.settle();
    stage.canvas->view()->setGeometry(0, 0, 400, 600);
    stage.settle();
    EXPECT_DOUBLE_EQ(stage.canvas->renderScale(), 1.84); // (400 - 32) / 200
    EXPECT_EQ(stage.canvas->canvasToViewTransform().map(QPointF(10, 5)), QPointF(200, 300));
}

TEST(CanvasViewControllerTest, ToolRecognizersWaitForThePanZoomRecognizer)
{
    CanvasStage stage;
    platform::ui::TapGestureRecognizer tap;
    int taps = 0;
    QObject::connect(&tap, &platform::ui::GestureRecognizer::action, [&](platform::ui::GestureState state) {
        if (state == platform::ui::GestureState::ended) {
            ++taps;
        }
    });
    stage.canvas->addGestureRecognizers({ &tap });
    EXPECT_EQ(tap.view(), stage.canvas->overlayView());
    QTest::mouseClick(stage.canvas->overlayView(), Qt::LeftButton, {}, QPoint(100, 100));
    stage.settle();
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return taps == 1;
    }, std::chrono::milliseconds(5000)));
    stage.canvas->removeGestureRecognizers({ &tap });
    EXPECT_EQ(tap.view(), nullptr);
}

} // namespace
} // namespace composer_tools
