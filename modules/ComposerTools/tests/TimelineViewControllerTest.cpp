#include "ToolsFakes.hpp"
#include "ToolsFixtures.hpp"

#include <ComposerTools/TimelineViewController.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Subjects.hpp>

#include <SettleEvents.hpp>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using composer_tools_test::imageLayer;
using composer_tools_test::OneThumbnail;

struct StripStage {
    model::ComposedElement layer = imageLayer(600);
    std::shared_ptr<thumbnail_cache::ThumbnailCache> cache
        = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(144, 90));
    std::shared_ptr<TimelineViewController> strip;
    std::shared_ptr<ControllerStore> store;
    std::vector<ControllerState> states;
    platform::reactive::DisposeBag bag;
    QWidget window;

    explicit StripStage(std::int64_t playhead = 0)
    {
        TimelineThumbnailSource source;
        source.cache = cache.get();
        const QUuid id = layer.element.id();
        source.provider = [id](const model::ComposableElementWrapper&) { return std::make_shared<OneThumbnail>(id); };
        strip = std::make_shared<TimelineViewController>(layer.element, 600, source);
        store = std::make_shared<ControllerStore>(controllerStoreLabel, initialControllerModel(layer, playhead),
            ControllerAction::initState(), strip->stateObservables());
        store->stateObservable().subscribe([this](const ControllerState& state) { states.push_back(state); })
            .disposed(bag);
        window.resize(400, 45);
        strip->view()->setParent(&window);
        strip->view()->setGeometry(0, 0, 400, 45);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        strip->setStore(store);
        settle();
    }

    void settle() { platform::async::testing::settleEvents(); }

    void drag(QPoint from, QPoint to)
    {
        QWindow* handle = window.windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(handle, from + (to - from) * step / 6, 16);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 600);
        settle();
    }
};

TEST(TimelineViewControllerTest, LaysOutTheTilesAfterTheCursorAndStartsAtThePlayhead)
{
    StripStage stage(250);
    EXPECT_EQ(stage.strip->scrollView()->scrollModel().contentOffset(), QPointF(300, 0));
    EXPECT_EQ(stage.strip->scrollView()->scrollModel().contentSize(), QSizeF(1120, 45));
    EXPECT_EQ(stage.strip->cursorView()->geometry(), QRect(99, 0, 2, 45));
    const auto& tiles = stage.strip->thumbnailViews();
    ASSERT_EQ(tiles.size(), 10u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->index, static_cast<std::int64_t>(i));
        EXPECT_EQ(tiles[i]->geometry(), QRect(100 + 72 * static_cast<int>(i), 0, 72, 45));
    }
    // Setting the offset for the first state is no scroll of the user's.
    ASSERT_EQ(stage.states.size(), 1u);
    EXPECT_EQ(stage.states[0].action, ControllerAction::initState());
}

TEST(TimelineViewControllerTest, DraggingMovesThePlayheadAndEndsWhenTheFingerStops)
{
    StripStage stage;
    stage.drag(QPoint(300, 20), QPoint(120, 20));
    ASSERT_GE(stage.states.size(), 3u);
    for (std::size_t i = 1; i + 1 < stage.states.size(); ++i) {
        EXPECT_EQ(stage.states[i].action, ControllerAction::timelineScrolled(false));
        EXPECT_TRUE(stage.states[i].model.hasScratch());
    }
    platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return stage.states.back().action == ControllerAction::timelineScrolled(true);
    }, std::chrono::milliseconds(10000));
    EXPECT_EQ(stage.states.back().action, ControllerAction::timelineScrolled(true));
    EXPECT_FALSE(stage.store->model().hasScratch());
    const double offset = stage.strip->scrollView()->scrollModel().contentOffset().x();
    EXPECT_GT(offset, 0);
    EXPECT_EQ(stage.store->model().document.playheadTick, timelineTick(offset, 600));
}

TEST(TimelineViewControllerTest, TheWheelScrollsAndItsPauseEndsTheScroll)
{
    StripStage stage;
    QWidget* view = stage.strip->scrollView();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(200, 20), view->mapToGlobal(QPointF(200, 20)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    EXPECT_EQ(stage.store->model().document.playheadTick, 120); // 3 x 48 points
    EXPECT_TRUE(stage.store->model().hasScratch());
    platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return !stage.store->model().hasScratch();
    }, std::chrono::milliseconds(10000));
    EXPECT_EQ(stage.states.back().action, ControllerAction::timelineScrolled(true));
}

TEST(TimelineViewControllerTest, TilesShowTheirThumbnailOnceMadeAndIgnoreOtherElements)
{
    StripStage stage;
    const auto& tiles = stage.strip->thumbnailViews();
    ASSERT_FALSE(tiles.empty());
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return tiles.front()->image().has_value();
    }, std::chrono::milliseconds(10000)));
    for (const TimelineThumbnailView* tile : tiles) {
        EXPECT_EQ(tile->thumbnailIndex, 0);
    }
}

TEST(TimelineViewControllerTest, FarScrollsRecycleTilesLastInFirstOut)
{
    model::ComposedElement layer = imageLayer(36000);
    TimelineThumbnailSource source;
    auto strip = std::make_shared<TimelineViewController>(layer.element, 36000, source);
    strip->view()->resize(400, 45);
    strip->scrollView()->resize(400, 45);
    strip->refresh(0);
    EXPECT_EQ(strip->thumbnailViews().size(), 22u);
    strip->refresh(18000);
    ASSERT_EQ(strip->thumbnailViews().size(), 23u);
    EXPECT_EQ(strip->thumbnailViews().front()->index, 282);
    EXPECT_EQ(strip->unusedThumbnailCount(), 0u);
    strip->refresh(1000);
    EXPECT_EQ(strip->thumbnailViews().front()->index, 0);
    EXPECT_EQ(strip->thumbnailViews().back()->index, 21);
    // All 23 went back to the pool and 22 came out again.
    EXPECT_EQ(strip->unusedThumbnailCount(), 1u);
}

} // namespace
} // namespace composer_tools
