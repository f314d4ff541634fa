#include "PictureLayer.hpp"
#include "ToolsFakes.hpp"
#include "ToolsFixtures.hpp"

#include <ComposerTools/ControllerStore.hpp>
#include <ComposerTools/MaskToolInsetView.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>
#include <SettleEvents.hpp>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using platform::async::testing::settleEvents;
using composer_tools_test::RecordingWorker;

// A shown 400 x 300 canvas view with a store of one layer, for an inset to be installed in.
struct InsetStage {
    QWidget canvas;
    platform::reactive::PublishSubject<ControllerMutation> reducers;
    std::shared_ptr<ControllerStore> store;

    explicit InsetStage(model::ComposedElement layer, std::int64_t playheadTick = 30)
    {
        store = std::make_shared<ControllerStore>(controllerStoreLabel, initialControllerModel(layer, playheadTick),
            ControllerAction::initState(), std::vector<ControllerMutationStream> { reducers.asObservable() });
        canvas.resize(400, 300);
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas, 20000));
    }
    void install(MaskToolInsetView& inset)
    {
        inset.setParent(&canvas);
        inset.show();
        inset.setControllerStore(store);
    }
    void updateLayer()
    {
        reducers.onNext(toolEditReducer(
            [](const model::ComposedElement& layer) { return layer; }, ComposedElementToolRefreshType::render));
        settleEvents();
    }
};

TEST(MaskToolInsetViewTest, PlacedAboveTheFingerWithTheCheckerboardFollowing)
{
    const auto worker = std::make_shared<RecordingWorker>();
    model::ComposedElement layer = composer_tools_test::imageLayer();
    layer.worker = worker;
    InsetStage stage(layer);
    MaskToolInsetView inset(false);
    stage.install(inset);
    struct Case {
        QPointF centre;
        QPoint topLeft;
        QPointF shift;
    };
    const Case cases[] = {
        { QPointF(100, 50), QPoint(32, -18), QPointF(0, -2) },
        { QPointF(68, 68), QPoint(0, 0), QPointF(0, -4) },
        { QPointF(200, 130), QPoint(132, 62), QPointF(-4, -2) },
    };
    for (const Case& c : cases) {
        inset.setCenterLocation(c.centre);
        EXPECT_EQ(inset.pos(), c.topLeft);
        EXPECT_EQ(inset.checkerboardShift(), c.shift);
    }
    EXPECT_EQ(inset.size(), QSize(136, 136));
    EXPECT_FALSE(inset.isMirrored());
}

TEST(MaskToolInsetViewTest, RedrawsOnlyWhenTheLayerIsUpdated)
{
    const auto worker = std::make_shared<RecordingWorker>();
    model::ComposedElement layer = composer_tools_test::imageLayer();
    layer.worker = worker;
    InsetStage stage(layer);
    MaskToolInsetView inset(false);
    stage.install(inset);
    settleEvents();
    EXPECT_TRUE(worker->renders.empty());

    stage.reducers.onNext(resetViewReducer());
    settleEvents();
    EXPECT_TRUE(worker->renders.empty());

    stage.updateLayer();
    ASSERT_EQ(worker->renders.size(), 1U);
    EXPECT_EQ(worker->renders.back().options.rawValue(), 6);
    EXPECT_DOUBLE_EQ(worker->renders.back().localTick, 30);

    // Taken off the canvas: events change nothing.
    inset.setParent(nullptr);
    stage.updateLayer();
    EXPECT_EQ(worker->renders.size(), 1U);
}

TEST(MaskToolInsetViewTest, CanvasPointsMapIntoTheInsetAtTheCanvasZoom)
{
    // A 200 x 100 picture fits 368 x 268 at 1.84; the store's zoom is 1.
    InsetStage stage(composer_tools_test::imageLayer());
    MaskToolInsetView inset(false);
    stage.install(inset);
    inset.viewCenter = QPointF(10, 5);
    const QTransform transform = inset.drawingTransform(stage.store->model().document);
    const QPointF centre = transform.map(QPointF(10, 5));
    EXPECT_NEAR(centre.x(), 0, 1e-12);
    EXPECT_NEAR(centre.y(), 0, 1e-12);
    const QPointF right = transform.map(QPointF(10 + 68 / 1.84, 5 + 68 / 1.84));
    EXPECT_NEAR(right.x(), 1, 1e-12);
    EXPECT_NEAR(right.y(), -1, 1e-12);
}

TEST(MaskToolInsetViewTest, Screenshots)
{
    QImage picture(200, 100, QImage::Format_RGBA8888);
    picture.fill(QColor(220, 90, 40));
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 100, 50, QColor(40, 90, 220));
    }
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        InsetStage stage(composer_tools_test::pictureLayer(picture));
        MaskToolInsetView inset(false);
        stage.install(inset);
        inset.viewCenter = QPointF(-60, -10);
        inset.setBrushSize(40);
        inset.setCenterLocation(QPointF(200, 150));
        stage.updateLayer();
        const QImage shot = stage.canvas.grab().toImage();
        const bool light = appearance == platform::ui::Appearance::light;
        shot.save(platform::testing::artifactPath(
            light ? QStringLiteral("mask-inset-light.png") : QStringLiteral("mask-inset-dark.png")));
        // Outside the circle the canvas shows; at the middle, the brush's green disc over the picture.
        EXPECT_EQ(shot.pixelColor(133, 83), stage.canvas.palette().color(QPalette::Window));
        const QColor middle = shot.pixelColor(200, 150);
        EXPECT_GT(middle.green(), middle.red() - 60);
    }
}

} // namespace
} // namespace composer_tools
