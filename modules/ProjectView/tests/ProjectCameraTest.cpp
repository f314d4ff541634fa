// The live camera on the project screen (the synthetic camera): switching sides, focusing by click, locking by
// holding or right-clicking, and the indicators that follow.
#include "ProjectStage.hpp"

#include <ProjectView/ProjectToolbarViewController.hpp>

#include <Camera/Camera.hpp>
#include <Worker/PersonSegmentationProvider.hpp>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace project_view {
namespace {

// What the tests change of the shared camera, put back as it was once the test's screens are gone.
class SharedCameraState {
public:
    SharedCameraState()
        : locked_(camera().isAutoFocusAndExposureLocked.value())
        , pointOfInterest_(camera().pointOfInterest.value())
        , segmentation_(camera().isPersonSegmentationEnabled())
        , maskFactory_(camera().personMaskHandlerFactory())
    {
    }
    ~SharedCameraState()
    {
        camera().setPersonMaskHandlerFactory(maskFactory_);
        camera().setPersonSegmentationEnabled(segmentation_);
        camera().setPointOfInterest(!locked_, pointOfInterest_);
        camera().isAutoFocusAndExposureLocked.accept(locked_);
    }
    SharedCameraState(const SharedCameraState&) = delete;
    SharedCameraState& operator=(const SharedCameraState&) = delete;

private:
    static camera::Camera& camera() { return camera::Camera::shared(); }

    bool locked_;
    QPointF pointOfInterest_;
    bool segmentation_;
    camera::PersonMaskHandlerFactory maskFactory_;
};

class ProjectCameraTest : public ::testing::Test {
    SharedCameraState sharedCamera_;
};

struct CameraStage {
    explicit CameraStage(const model::CompositionDocument& document)
        : stage(document)
    {
        EXPECT_TRUE(MainQueue::runUntil(
            [&] { return stage.project->isCameraUsed() && camera().isRenderableViewAttached(stage.project->metalView()); },
            60s));
    }

    static camera::Camera& camera() { return camera::Camera::shared(); }

    // A canvas point (origin at the canvas centre) in the canvas container.
    [[nodiscard]] QPoint viewPoint(QPointF canvasPoint) const
    {
        const double scale = stage.project->canvasContainerView()->width() / static_cast<double>(stored_project::canvasWidth);
        return QPointF((canvasPoint.x() + stored_project::canvasWidth / 2.0) * scale,
            (canvasPoint.y() + stored_project::canvasHeight / 2.0) * scale)
            .toPoint();
    }

    ProjectStage stage;
};

const QPointF cameraCentre(-40, 45);
const QPointF imageCentre(-120, -55);

TEST_F(ProjectCameraTest, ClicksFocusTheCameraLayerHoldingLocksAndOtherLayersClearTheFrame)
{
    GeneratedProject generated(30);
    CameraStage cameraStage(generated.document);
    ProjectViewController& project = *cameraStage.stage.project;
    QWidget* canvas = project.canvasContainerView();
    camera::Camera& camera = CameraStage::camera();

    // The centre of an untransformed camera layer is the centre of the picture; the frame stays hidden there.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, cameraStage.viewPoint(cameraCentre));
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.cameraComposedElement().has_value(); }, 10s));
    EXPECT_NEAR(camera.pointOfInterest.value().x(), 0.5, 0.02);
    EXPECT_NEAR(camera.pointOfInterest.value().y(), 0.5, 0.02);

    // Right of the centre: the frame shows where the user clicked.
    const QPoint right = cameraStage.viewPoint(cameraCentre + QPointF(20, 0));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, right);
    ASSERT_TRUE(MainQueue::runUntil([&] { return camera.pointOfInterest.value().x() > 0.6; }, 10s));
    EXPECT_TRUE(project.pointOfInterestView()->isVisible());
    EXPECT_LE((project.pointOfInterestView()->geometry().center() - right).manhattanLength(), 3);
    EXPECT_FALSE(camera.isAutoFocusAndExposureLocked.value());

    // Holding half a second, or a right click, locks; the lock label sits at the top middle.
    for (const bool rightClick : { false, true }) {
        SCOPED_TRACE(rightClick);
        if (rightClick) {
            QTest::mouseClick(canvas, Qt::RightButton, {}, right);
        } else {
            QTest::mousePress(canvas, Qt::LeftButton, {}, right);
            MainQueue::runUntil([&] { return camera.isAutoFocusAndExposureLocked.value(); }, 5s);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, right);
        }
        ASSERT_TRUE(MainQueue::runUntil([&] { return camera.isAutoFocusAndExposureLocked.value(); }, 10s));
        EXPECT_TRUE(project.lockedLabelView()->isVisible());
        EXPECT_EQ(project.lockedLabelView()->geometry().center(), QPoint(canvas->width() / 2, 18));
        // A tap unlocks.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, right);
        ASSERT_TRUE(MainQueue::runUntil([&] { return !camera.isAutoFocusAndExposureLocked.value(); }, 10s));
        EXPECT_FALSE(project.lockedLabelView()->isVisible());
    }

    // Another layer on top at the point: the frame goes, the camera keeps its point.
    const QPointF before = camera.pointOfInterest.value();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, cameraStage.viewPoint(imageCentre));
    ASSERT_TRUE(MainQueue::runUntil([&] { return !project.cameraComposedElement().has_value(); }, 10s));
    EXPECT_FALSE(project.pointOfInterestView()->isVisible());
    EXPECT_EQ(camera.pointOfInterest.value(), before);
}

TEST_F(ProjectCameraTest, TheCameraButtonSwitchesToTheFrontCameraMirrorsReframesAndSaves)
{
    GeneratedProject generated(30);
    CameraStage cameraStage(generated.document);
    ProjectViewController& project = *cameraStage.stage.project;
    EXPECT_FALSE(project.isMirrored());
    EXPECT_GT(project.canvasToViewToRendererTransform().m11(), 0);

    QTest::mouseClick(project.projectToolbarViewController().cameraPositionButton(), Qt::LeftButton);
    EXPECT_EQ(project.compositionDocument().cameraPosition, model::CameraPosition::front);
    ASSERT_FALSE(cameraStage.stage.store.saved.empty());
    EXPECT_EQ(cameraStage.stage.store.saved.back().cameraPosition, model::CameraPosition::front);
    // The canvas follows the camera's shape: the longer side 1024, centred on the origin.
    const QRectF frame = project.compositionDocument().composition.canvasFrame;
    EXPECT_DOUBLE_EQ(std::max(frame.width(), frame.height()), 1024);
    EXPECT_EQ(frame.center(), QPointF());
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            return project.isMirrored() && project.canvasToViewToRendererTransform().m11() < 0
                && CameraStage::camera().isRenderableViewAttached(project.metalView());
        },
        60s));
    EXPECT_EQ(CameraStage::camera().activeCaptureDevice()->position(), model::CaptureDevicePosition::front);
    EXPECT_EQ(project.textureTransform(640, 480), QTransform::fromScale(-1, 1));
}

TEST_F(ProjectCameraTest, ANewSizeRefocusesTheCameraAtTheCentreAndRedrawsOnceItsSizeIsKnown)
{
    GeneratedProject generated(30);
    CameraStage cameraStage(generated.document);
    camera::Camera& camera = CameraStage::camera();
    ASSERT_TRUE(MainQueue::runUntil([&] { return camera.captureSize().has_value(); }, 30s));
    camera.isAutoFocusAndExposureLocked.accept(true);
    camera.setPointOfInterest(false, QPointF(0.8, 0.2));

    cameraStage.stage.window.resize(cameraStage.stage.window.width() + 40, cameraStage.stage.window.height());
    ASSERT_TRUE(MainQueue::runUntil([&] { return !camera.isAutoFocusAndExposureLocked.value(); }, 10s));
    EXPECT_EQ(camera.pointOfInterest.value(), QPointF(0.5, 0.5));
    // The next frame tells the size again and the camera layer is shown as before.
    ASSERT_TRUE(MainQueue::runUntil([&] { return camera.captureSize().has_value(); }, 30s));
    EXPECT_TRUE(camera.isRenderableViewAttached(cameraStage.stage.project->metalView()));
    EXPECT_TRUE(cameraStage.stage.shows(30));
}

TEST_F(ProjectCameraTest, PersonSegmentationFollowsTheCameraLayers)
{
    GeneratedProject generated(30);
    for (auto& layer : generated.document.composition.composedElements) {
        layer.isPersonSegmentationEnabled = layer.element.isCameraElement();
    }
    // A segmentation that finds nobody, so that the test needs no network.
    CameraStage::camera().setPersonMaskHandlerFactory([]() -> std::optional<camera::PersonMaskHandler> {
        return [](const platform::gpu::PixelBuffer&) { return std::shared_ptr<platform::gpu::PixelBuffer>(); };
    });
    CameraStage cameraStage(generated.document);
    EXPECT_TRUE(CameraStage::camera().isPersonSegmentationEnabled());
    for (const auto& layer : cameraStage.stage.project->compositionDocument().composition.composedElements) {
        if (const auto* provider = dynamic_cast<const worker::PersonSegmentationProvider*>(layer.worker.get())) {
            EXPECT_EQ(provider->isPersonSegmentationEnabled(), layer.element.isCameraElement());
        }
    }
}

TEST_F(ProjectCameraTest, TheFocusIndicatorsHideWhilePlaying)
{
    GeneratedProject generated(0);
    CameraStage cameraStage(generated.document);
    ProjectViewController& project = *cameraStage.stage.project;
    QWidget* canvas = project.canvasContainerView();
    const QPoint right = cameraStage.viewPoint(cameraCentre + QPointF(20, 0));
    QTest::mouseClick(canvas, Qt::RightButton, {}, right);
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.lockedLabelView()->isVisible(); }, 10s));
    ASSERT_TRUE(project.pointOfInterestView()->isVisible());
    project.play();
    EXPECT_FALSE(project.lockedLabelView()->isVisible());
    EXPECT_FALSE(project.pointOfInterestView()->isVisible());
    // The camera draws again once playback is over, and the indicators are back.
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.isPlaying(); }, 60s));
    EXPECT_FALSE(CameraStage::camera().isRenderableViewAttached(project.metalView()));
    ASSERT_TRUE(MainQueue::runUntil(
        [&] { return !project.isPlaying() && project.playToolbarViewController() == nullptr; }, 60s));
    EXPECT_TRUE(project.lockedLabelView()->isVisible());
    EXPECT_TRUE(project.pointOfInterestView()->isVisible());
    EXPECT_TRUE(CameraStage::camera().isRenderableViewAttached(project.metalView()));
}

TEST_F(ProjectCameraTest, MinimisingDetachesTheCanvasFromTheCameraAndRestoringAttachesItAgain)
{
    GeneratedProject generated(30);
    CameraStage cameraStage(generated.document);
    ProjectStage& stage = cameraStage.stage;
    stage.window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(CameraStage::camera().isRenderableViewAttached(stage.project->metalView()));

    stage.window.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(MainQueue::runUntil(
        [&] { return CameraStage::camera().isRenderableViewAttached(stage.project->metalView()); }, 60s));
    EXPECT_TRUE(stage.shows(30));
}

TEST_F(ProjectCameraTest, WithoutACameraLayerClicksDoNothingAndTheCameraIsNotTouched)
{
    GeneratedProject generated(30);
    auto document = generated.document;
    auto& layers = document.composition.composedElements;
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                     [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); }),
        layers.end());
    ProjectStage stage(document);
    ASSERT_TRUE(stage.shows(30));
    EXPECT_FALSE(stage.project->isCameraUsed());
    EXPECT_FALSE(CameraStage::camera().isRenderableViewAttached(stage.project->metalView()));
    QTest::mouseClick(stage.project->canvasContainerView(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(stage.project->canvasContainerView(), Qt::RightButton, {}, QPoint(100, 100));
    QApplication::processEvents();
    EXPECT_FALSE(stage.project->cameraComposedElement().has_value());
    EXPECT_FALSE(CameraStage::camera().isAutoFocusAndExposureLocked.value());

    // A new size leaves a locked camera alone: nothing of it is shown here.
    CameraStage::camera().isAutoFocusAndExposureLocked.accept(true);
    stage.window.resize(stage.window.width() + 40, stage.window.height());
    QApplication::processEvents();
    EXPECT_TRUE(CameraStage::camera().isAutoFocusAndExposureLocked.value());
}

} // namespace
} // namespace project_view
