// The canvas over a camera layer, with the synthetic camera as the application's camera.
#include "CanvasStage.hpp"

#include <Camera/Camera.hpp>
#include <Model/CameraElement.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementGeometry.hpp>

#include <GestureDriving.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace {

using composer_view_model::ComposerState;
using namespace composer_view_test;

bool configureSyntheticCamera()
{
    camera::Camera& camera = camera::Camera::shared();
    const auto device = camera.captureDevice(model::CameraDevice::wideAngleCamera, model::CameraPosition::back);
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

TEST(CameraLayerTest, FocusMarkerAndTapOnTheSelectedCameraLayer)
{
    platform::testing::FocusLock focus;
    ASSERT_TRUE(configureSyntheticCamera());
    camera::Camera& camera = camera::Camera::shared();
    model::ComposedElement layer(1, std::nullopt, std::nullopt, model::CameraElement(QUuid::createUuid()),
        QUuid::createUuid(), false, 0, nullptr, nullptr, motion({ { 0, {} }, { 600, {} } }), 0, std::nullopt, 0,
        nullptr);
    CanvasStage stage(emptyDocument({ layer }, layer));
    ASSERT_TRUE(stage.exposed);
    QWidget* marker = stage.canvas->pointOfInterestLayer();

    camera.pointOfInterest.accept(QPointF(0.5, 0.5));
    EXPECT_TRUE(marker->isHidden()) << "the centre is not marked";
    camera.pointOfInterest.accept(QPointF(0.75, 0.5));
    ASSERT_FALSE(marker->isHidden());
    const QSizeF size = worker::elementBounds(layer.element).value_or(QRectF()).size();
    const QPointF expected = stage.manager->canvasToViewTransform().map(QPointF(0.25 * size.width(), 0));
    EXPECT_NEAR(marker->geometry().center().x(), expected.x(), 1.5);
    EXPECT_NEAR(marker->geometry().center().y(), expected.y(), 1.5);

    // A tap on the selected camera layer moves the focus point and unlocks; the selection stays.
    camera.isAutoFocusAndExposureLocked.accept(true);
    const QPointF tapAt = stage.manager->canvasToViewTransform().map(QPointF(-0.25 * size.width(), 0));
    auto touches = platform::ui::testing::touchSequence(stage.canvas->view());
    touches.press(1, tapAt.toPoint(), stage.canvas->view()).commit();
    touches.release(1, tapAt.toPoint(), stage.canvas->view()).commit();
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return !camera.isAutoFocusAndExposureLocked.value(); }, std::chrono::seconds(10)));
    EXPECT_NEAR(camera.pointOfInterest.value().x(), 0.25, 0.01);
    EXPECT_EQ(stage.viewModel->document().selectedComposedElement->id, layer.id);
}

} // namespace
