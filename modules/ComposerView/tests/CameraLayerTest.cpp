// The canvas over a camera layer, with the synthetic camera as the application's camera.
#include "CanvasStage.hpp"

#include <ComposerView/GlobalRenderer.hpp>

#include <Camera/Camera.hpp>
#include <Model/CameraElement.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementGeometry.hpp>

#include <GestureDriving.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <gtest/gtest.h>

#include <QTest>

#include <limits>

namespace {

using composer_view_model::ComposerState;
using namespace composer_view_test;

bool configureSyntheticCamera(model::CameraPosition position = model::CameraPosition::back)
{
    camera::Camera& camera = camera::Camera::shared();
    const auto device = camera.captureDevice(model::CameraDevice::wideAngleCamera, position);
    if (!device) {
        return false;
    }
    bool configured = false;
    camera.configureSession(device).then([&] { configured = true; });
    return platform::async::MainQueue::runUntil(
        [&] {
            return configured && !worker::elementBounds(model::CameraElement(QUuid())).value_or(QRectF()).isEmpty();
        },
        std::chrono::seconds(20));
}

// The camera's picture, still at the canvas centre from tick 0 to 600.
model::ComposedElement cameraLayer()
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, model::CameraElement(QUuid::createUuid()),
        QUuid::createUuid(), false, 0, nullptr, nullptr, motion({ { 0, {} }, { 600, {} } }), 0, std::nullopt, 0,
        nullptr);
}

QSizeF cameraSize(const model::ComposedElement& layer)
{
    return worker::elementBounds(layer.element).value_or(QRectF()).size();
}

// For a tap or a drag on the camera layer: the half second that makes a press a long press is shorter than a slow
// run (the sanitizer's) may take to deliver the press and the events after it, and the long press would take the
// gesture. An hour is longer than any run.
void keepLongPressesOut(CanvasStage& stage)
{
    stage.canvas->longPressGestureRecognizer.setMinimumPressDuration(60 * 60 * 1000);
}

TEST(CameraLayerTest, FocusMarkerAndTapOnTheSelectedCameraLayer)
{
    platform::testing::FocusLock focus;
    ASSERT_TRUE(configureSyntheticCamera());
    camera::Camera& camera = camera::Camera::shared();
    const model::ComposedElement layer = cameraLayer();
    CanvasStage stage(emptyDocument({ layer }, layer));
    ASSERT_TRUE(stage.exposed);
    QWidget* marker = stage.canvas->pointOfInterestLayer();

    camera.pointOfInterest.accept(QPointF(0.5, 0.5));
    EXPECT_TRUE(marker->isHidden()) << "the centre is not marked";
    camera.pointOfInterest.accept(QPointF(0.75, 0.5));
    ASSERT_FALSE(marker->isHidden());
    const QSizeF size = cameraSize(layer);
    const QPointF expected = stage.manager->canvasToViewTransform().map(QPointF(0.25 * size.width(), 0));
    EXPECT_NEAR(marker->geometry().center().x(), expected.x(), 1.5);
    EXPECT_NEAR(marker->geometry().center().y(), expected.y(), 1.5);

    // A tap on the selected camera layer moves the focus point and unlocks; the selection stays.
    keepLongPressesOut(stage);
    camera.isAutoFocusAndExposureLocked.accept(true);
    const QPointF tapAt = stage.manager->canvasToViewTransform().map(QPointF(-0.25 * size.width(), 0));
    auto touches = platform::ui::testing::touchSequence(stage.canvas->view());
    touches.press(1, tapAt.toPoint(), stage.canvas->view()).commit();
    touches.release(1, tapAt.toPoint(), stage.canvas->view()).commit();
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return !camera.isAutoFocusAndExposureLocked.value(); }, std::chrono::seconds(10)));
    EXPECT_NEAR(camera.pointOfInterest.value().x(), 0.25, 0.01);
    EXPECT_EQ(stage.viewModel->document().selectedComposedElement->id, layer.id);

    // The marker shows while the playhead lies within the layer's motion, its last tick included.
    struct Case {
        std::int64_t playhead;
        bool shown;
    };
    for (const Case& c : { Case { 600, true }, Case { 601, false }, Case { 0, true }, Case { -1, false } }) {
        model::CompositionDocument document = stage.viewModel->document();
        document.playheadTick = c.playhead;
        stage.manager->updatePointOfInterestLayer(document);
        EXPECT_EQ(marker->isVisible(), c.shown) << c.playhead;
    }

    // A point that maps to no number leaves the marker where it was.
    model::CompositionDocument document = stage.viewModel->document();
    stage.manager->updatePointOfInterestLayer(document);
    const QRect placed = marker->geometry();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    model::ComposedElement lost = *document.selectedComposedElement;
    lost.renderingModel = motion({ { 0, { nan, 0 } }, { 600, { nan, 0 } } });
    document.selectedComposedElement = lost;
    stage.manager->updatePointOfInterestLayer(document);
    EXPECT_EQ(marker->geometry(), placed);
    EXPECT_TRUE(marker->isVisible());
}

// Holding the mouse still, or a right click (the desktop's long press), at the same places.
TEST(CameraLayerTest, HoldingAwayFromTheAnchorLocksFocusAndShowsTheBadge)
{
    platform::testing::FocusLock focus;
    ASSERT_TRUE(configureSyntheticCamera());
    camera::Camera& camera = camera::Camera::shared();
    const model::ComposedElement layer = cameraLayer();
    const model::ComposedElement picture = imageLayer(motion({ { 0, {} }, { 600, {} } }));
    const QSizeF size = cameraSize(layer);
    struct Case {
        const char* name;
        bool onCamera;
        QPointF canvasPoint;
        // Added in view points: the anchor's clearance is measured on the screen.
        QPointF viewOffset;
        bool locks;
    };
    const Case cases[] = {
        { "on the anchor the tool keeps it", true, { 0, 0 }, {}, false },
        { "19 points from the anchor the tool keeps it", true, { 0, 0 }, { 19, 0 }, false },
        { "21 points from the anchor", true, { 0, 0 }, { 0, 21 }, true },
        { "elsewhere on the camera layer", true, { 0.25 * size.width(), 0.25 * size.height() }, {}, true },
        { "on a picture layer", false, { 20, 10 }, {}, false },
    };
    for (const auto button : { Qt::LeftButton, Qt::RightButton }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(button == Qt::LeftButton ? "held" : "right click");
            const model::ComposedElement& selected = c.onCamera ? layer : picture;
            CanvasStage stage(emptyDocument({ selected }, selected));
            ASSERT_TRUE(stage.exposed);
            camera.isAutoFocusAndExposureLocked.accept(false);
            camera.pointOfInterest.accept(QPointF(0.5, 0.5));
            auto& longPress = stage.canvas->longPressGestureRecognizer;
            const QPoint at = (stage.manager->canvasToViewTransform().map(c.canvasPoint) + c.viewOffset).toPoint();
            // The mouse is one finger, held still; a right click locks at once or not at all.
            QTest::mousePress(stage.window.windowHandle(), button, {}, at);
            EXPECT_TRUE(button == Qt::RightButton
                || platform::async::MainQueue::runUntil(
                    [&] {
                        return camera.isAutoFocusAndExposureLocked.value()
                            || longPress.state() == platform::ui::GestureState::failed;
                    },
                    std::chrono::seconds(10)))
                << c.name;
            QTest::mouseRelease(stage.window.windowHandle(), button, {}, at);
            platform::async::MainQueue::drain();
            EXPECT_EQ(camera.isAutoFocusAndExposureLocked.value(), c.locks) << c.name;
            QLabel* badge = stage.canvas->lockedLabelLayer();
            EXPECT_EQ(badge->isVisible(), c.locks) << c.name;
            if (c.locks && c.viewOffset.isNull()) {
                EXPECT_NEAR(camera.pointOfInterest.value().x(), 0.75, 0.01) << c.name;
                EXPECT_NEAR(camera.pointOfInterest.value().y(), 0.75, 0.01) << c.name;
            }
            if (c.locks) {
                EXPECT_NE(camera.pointOfInterest.value(), QPointF(0.5, 0.5)) << c.name;
                EXPECT_FALSE(badge->pixmap().isNull()) << c.name;
                EXPECT_EQ(QRectF(badge->geometry()).center(), QPointF(stage.canvas->view()->width() / 2.0, 18))
                    << c.name;
            } else {
                EXPECT_EQ(camera.pointOfInterest.value(), QPointF(0.5, 0.5)) << c.name;
            }
        }
    }
}

TEST(CameraLayerTest, MarkerAndBadgeStepAsideWhileTheLayerIsDragged)
{
    platform::testing::FocusLock focus;
    ASSERT_TRUE(configureSyntheticCamera());
    camera::Camera& camera = camera::Camera::shared();
    const model::ComposedElement layer = cameraLayer();
    CanvasStage stage(emptyDocument({ layer }, layer));
    ASSERT_TRUE(stage.exposed);
    camera.pointOfInterest.accept(QPointF(0.75, 0.5));
    camera.isAutoFocusAndExposureLocked.accept(true);
    QWidget* marker = stage.canvas->pointOfInterestLayer();
    QLabel* badge = stage.canvas->lockedLabelLayer();
    ASSERT_TRUE(marker->isVisible());
    ASSERT_TRUE(badge->isVisible());

    keepLongPressesOut(stage);
    const QSizeF size = cameraSize(layer);
    const QPoint from = stage.manager->canvasToViewTransform().map(QPointF(-0.3 * size.width(), 0)).toPoint();
    QWindow* window = stage.window.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, from + QPoint(10, 6) * step);
    }
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) { return state.hasScratchState(); }));
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(badge->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(40, 24));
    ASSERT_TRUE(stage.waitFor([](const ComposerState& state) { return !state.hasScratchState(); }));
    EXPECT_TRUE(marker->isVisible());
    EXPECT_TRUE(badge->isVisible());
}

TEST(CameraLayerTest, GlobalRendererStartsAndAttachesOnlyWhatItMustUndo)
{
    ASSERT_TRUE(configureSyntheticCamera());
    camera::Camera& camera = camera::Camera::shared();
    const model::ComposedElement layer = cameraLayer();
    metal_globals::RenderableMTKView view;
    view.resize(320, 180);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 20000));
    struct Case {
        const char* name;
        bool running;
        bool attached;
    };
    for (const Case& c :
        { Case { "camera stopped", false, false }, Case { "camera running and drawing", true, true } }) {
        if (c.running) {
            camera.startRunning();
        } else {
            camera.stopRunning();
        }
        if (c.attached) {
            camera.attachRenderableView(&view);
        } else {
            camera.detachRenderableView(&view);
        }
        composer_view::GlobalRenderer renderer(emptyDocument({ layer }, layer));
        renderer.attach(layer, &view);
        EXPECT_TRUE(camera.isRunning()) << c.name;
        EXPECT_TRUE(camera.isRenderableViewAttached(&view)) << c.name;
        renderer.render(0);
        EXPECT_NE(view.renderer, nullptr) << c.name;
        renderer.detach();
        EXPECT_EQ(camera.isRunning(), c.running) << c.name;
        EXPECT_EQ(camera.isRenderableViewAttached(&view), c.attached) << c.name;
        EXPECT_EQ(view.renderer, nullptr) << c.name;
    }
    camera.detachRenderableView(&view);
}

TEST(CameraLayerTest, GlobalRendererMirrorsAsTheCameraFacedAtAttach)
{
    const model::ComposedElement layer = cameraLayer();
    metal_globals::RenderableMTKView view;
    view.resize(320, 180);
    composer_view::GlobalRenderer renderer(emptyDocument({ layer }, layer));

    ASSERT_TRUE(configureSyntheticCamera(model::CameraPosition::front));
    renderer.attach(layer, &view);
    EXPECT_TRUE(renderer.isMirrored());
    EXPECT_LT(renderer.canvasToViewToRendererTransform().m11(), 0);
    // A switch to the back camera shows at the next attach only.
    ASSERT_TRUE(configureSyntheticCamera(model::CameraPosition::back));
    EXPECT_TRUE(renderer.isMirrored());
    renderer.detach();
    renderer.attach(layer, &view);
    EXPECT_FALSE(renderer.isMirrored());
    EXPECT_GT(renderer.canvasToViewToRendererTransform().m11(), 0);
    renderer.detach();

    // Without a camera layer the camera is left alone.
    const model::ComposedElement picture = imageLayer(motion({ { 0, {} }, { 600, {} } }));
    composer_view::GlobalRenderer still(emptyDocument({ picture }, picture));
    camera::Camera::shared().stopRunning();
    still.attach(picture, &view);
    EXPECT_FALSE(camera::Camera::shared().isRunning());
    EXPECT_FALSE(camera::Camera::shared().isRenderableViewAttached(&view));
    EXPECT_FALSE(still.isMirrored());
    still.detach();
}

} // namespace
