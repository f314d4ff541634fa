#include <Camera/Camera.hpp>
#include <Camera/ViewSizeFollower.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/CaptureSource.hpp>

#include <gtest/gtest.h>

#include <thread>

using camera::Camera;
using platform::async::MainQueue;
using platform::media::SyntheticCaptureSource;

namespace {

constexpr std::chrono::seconds patience { 30 };

// A camera over a synthetic source that the test drives frame by frame with its own clock.
class CameraTest : public ::testing::Test {
protected:
    CameraTest()
    {
        auto made = std::make_unique<SyntheticCaptureSource>(SyntheticCaptureSource::defaultDevices(), true);
        source = made.get();
        devices.discover(*made);
        camera = std::make_unique<Camera>(std::move(made), devices);
    }

    // Emits a frame and lets the main queue show it.
    void frameAt(double hostTime)
    {
        source->emitFrame(hostTime);
        MainQueue::drain();
    }

    void configure(platform::media::CaptureDevicePosition position)
    {
        const auto device = camera->captureDevice(model::CameraDevice::wideAngleCamera,
            position == platform::media::CaptureDevicePosition::front ? model::CameraPosition::front
                                                                      : model::CameraPosition::back);
        ASSERT_TRUE(device);
        bool sized = false;
        camera->configureSession(device).then([&] { sized = true; });
        EXPECT_FALSE(sized);
        frameAt(1.0);
        ASSERT_TRUE(MainQueue::runUntil([&] { return sized; }, patience));
    }

    SyntheticCaptureSource* source = nullptr;
    project_settings::CameraDevices devices;
    std::unique_ptr<Camera> camera;
};

TEST_F(CameraTest, DevicesAreListedFrontFirstAndNothingRunsBeforeASession)
{
    ASSERT_EQ(camera->availableCaptureDevices().size(), 2u);
    EXPECT_EQ(camera->availableCaptureDevices()[0]->position(), model::CaptureDevicePosition::front);
    EXPECT_EQ(camera->captureDevice(model::CameraDevice::telephotoCamera, model::CameraPosition::back)->id(),
        "synthetic-back");
    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(camera->activeCaptureDevicePosition(), model::CaptureDevicePosition::unspecified);
    EXPECT_EQ(camera->elementSize(), QSizeF(0, 0));
    EXPECT_FALSE(camera->currentTexture());
    try {
        camera->startRunning();
        FAIL() << "started without a session";
    } catch (const camera::CameraException& error) {
        EXPECT_EQ(error.code(), camera::CameraError::noCaptureSession);
    }
    int rejected = 0;
    const auto stranger = std::make_shared<const camera::CaptureDevice>(
        "elsewhere", "Elsewhere", model::CameraDevice::wideAngleCamera, model::CaptureDevicePosition::back,
        std::vector<QSize> {});
    for (const auto& device : { camera::CaptureDevicePointer(stranger), camera::CaptureDevicePointer() }) {
        camera->configureSession(device).catchError<camera::CameraException>([&](const camera::CameraException& error) {
            rejected += error.code() == camera::CameraError::noCaptureDevice ? 1 : 0;
        });
    }
    ASSERT_TRUE(MainQueue::runUntil([&] { return rejected == 2; }, patience));
    EXPECT_FALSE(camera->hasCaptureSession());
}

TEST_F(CameraTest, TheFirstFrameSetsTheSizeAndTheTexture)
{
    configure(platform::media::CaptureDevicePosition::back);
    EXPECT_TRUE(camera->isRunning());
    EXPECT_EQ(camera->activeCaptureDevicePosition(), model::CaptureDevicePosition::back);
    EXPECT_EQ(camera->captureSize(), QSize(1280, 720));
    EXPECT_EQ(camera->elementSize(), QSizeF(720, 405));
    const auto texture = camera->currentTexture();
    ASSERT_TRUE(texture);
    const QImage shown = texture->toImage();
    const QImage expected = platform::media::syntheticCameraFrame(QSize(1280, 720), 1.0, 30)->toImage();
    EXPECT_EQ(shown.pixelColor(640, 700), expected.pixelColor(640, 700));
    EXPECT_EQ(shown.pixelColor(10, 10), expected.pixelColor(10, 10));

    bool resized = false;
    camera->awaitCaptureSize().then([&] { resized = true; });
    EXPECT_EQ(camera->elementSize(), QSizeF(0, 0)); // forgotten until the next frame
    MainQueue::drain();
    EXPECT_FALSE(resized);
    frameAt(2.0);
    ASSERT_TRUE(MainQueue::runUntil([&] { return resized; }, patience));
    EXPECT_EQ(camera->elementSize(), QSizeF(720, 405));
}

TEST_F(CameraTest, ASizeFollowerRefocusesAndRedrawsOnceAfterTheNextFrame)
{
    configure(platform::media::CaptureDevicePosition::back);
    camera::ViewSizeFollower follower;
    int redraws = 0;
    const auto follow = [&] { follower.follow(*camera, [&] { ++redraws; }); };

    camera->isAutoFocusAndExposureLocked.accept(true);
    camera->setPointOfInterest(false, QPointF(0.8, 0.2));
    follow();
    follow(); // a run of sizes waits for one frame
    EXPECT_FALSE(camera->isAutoFocusAndExposureLocked.value());
    EXPECT_EQ(camera->pointOfInterest.value(), QPointF(0.5, 0.5));
    EXPECT_FALSE(camera->captureSize());
    MainQueue::drain();
    EXPECT_EQ(redraws, 0) << "nothing is redrawn before the camera tells its size";
    frameAt(2.0);
    ASSERT_TRUE(MainQueue::runUntil([&] { return redraws > 0; }, patience));
    frameAt(3.0);
    EXPECT_EQ(redraws, 1);

    follow();
    frameAt(4.0);
    ASSERT_TRUE(MainQueue::runUntil([&] { return redraws == 2; }, patience));

    // A stopped camera keeps its size, and no frame will come to redraw after.
    camera->stopRunning();
    follow();
    MainQueue::drain();
    EXPECT_EQ(camera->captureSize(), QSize(1280, 720));
    EXPECT_EQ(redraws, 2);
}

TEST_F(CameraTest, PresetsFollowTheCaptureTypeAndAChangeRecentresTheFocus)
{
    configure(platform::media::CaptureDevicePosition::back);
    camera->setPointOfInterest(false, QPointF(0.2, 0.3));
    const struct {
        const char* name;
        model::CaptureType type;
        std::optional<model::VideoPreset> preset;
        QSize size;
    } cases[] = {
        { "preferred preset", model::CaptureType::video, model::VideoPreset::vga640x480, { 640, 480 } },
        { "stills use the largest size", model::CaptureType::image, std::nullopt, { 1920, 1080 } },
        { "no preset: 1280 x 720", model::CaptureType::gif, std::nullopt, { 1280, 720 } },
    };
    for (const auto& testCase : cases) {
        camera->captureType = testCase.type;
        camera->preferredVideoPreset = testCase.preset;
        camera->setPointOfInterest(false, QPointF(0.2, 0.3));
        camera->startRunning();
        EXPECT_EQ(camera->pointOfInterest.value(), QPointF(0.5, 0.5)) << testCase.name;
        frameAt(3.0);
        EXPECT_EQ(camera->captureSize(), testCase.size) << testCase.name;
    }
    // The same preset again keeps the point.
    camera->setPointOfInterest(false, QPointF(0.2, 0.3));
    camera->startRunning();
    EXPECT_EQ(camera->pointOfInterest.value(), QPointF(0.2, 0.3));
    camera->stopRunning();
    EXPECT_FALSE(camera->isRunning());
    camera->startRunning();
    EXPECT_TRUE(camera->isRunning());
}

TEST_F(CameraTest, FrameRateIsMeasuredOnTheFramesOwnTimes)
{
    configure(platform::media::CaptureDevicePosition::back);
    for (int index = 0; index <= 60; ++index) {
        source->emitFrame(100.0 + index / 30.0); // 30 per second for two seconds
    }
    for (int index = 1; index <= 10; ++index) {
        source->emitFrame(102.0 + index / 10.0); // then 10 per second
    }
    MainQueue::drain();
    const struct {
        double since;
        double rate;
    } cases[] = { { 102.05, 10.0 }, { 101.0, 40.0 / 2.0 }, { 100.0, 70.0 / 3.0 }, { 103.0, 0.0 }, { 200.0, 0.0 } };
    for (const auto& testCase : cases) {
        EXPECT_NEAR(camera->measuredFrameRate(testCase.since), testCase.rate, 1e-6) << testCase.since;
    }
}

TEST_F(CameraTest, FocusPointsAreMirroredForTheFrontCamera)
{
    const struct {
        platform::media::CaptureDevicePosition position;
        QPointF asked;
        QPointF device;
    } cases[] = {
        { platform::media::CaptureDevicePosition::back, { 0.2, 0.7 }, { 0.2, 0.7 } },
        { platform::media::CaptureDevicePosition::front, { 0.2, 0.7 }, { 0.8, 0.7 } },
    };
    for (const auto& testCase : cases) {
        configure(testCase.position);
        camera->setPointOfInterest(true, testCase.asked);
        EXPECT_EQ(camera->pointOfInterest.value(), testCase.asked);
        EXPECT_EQ(source->lastFocusPoint(), testCase.device);
        EXPECT_TRUE(camera->supportsContinuousAutoFocus());
    }
    camera->isAutoFocusAndExposureLocked.accept(true);
    camera->updateVideoOrientation();
    EXPECT_FALSE(camera->isAutoFocusAndExposureLocked.value());
    EXPECT_EQ(camera->pointOfInterest.value(), QPointF(0.5, 0.5));
}

TEST_F(CameraTest, PersonMasksComeOnlyFromASupportedHandler)
{
    configure(platform::media::CaptureDevicePosition::back);
    camera->setPersonMaskHandlerFactory([] { return std::optional<camera::PersonMaskHandler>(); });
    camera->setPersonSegmentationEnabled(true); // unsupported here
    EXPECT_FALSE(camera->isPersonSegmentationEnabled());

    std::thread::id maskThread;
    camera->setPersonMaskHandlerFactory([&]() -> std::optional<camera::PersonMaskHandler> {
        return [&](const platform::gpu::PixelBuffer& frame) {
            maskThread = std::this_thread::get_id();
            auto mask = platform::gpu::PixelBuffer::create(
                frame.width(), frame.height(), platform::gpu::PixelBufferFormat::oneComponent8);
            std::fill(mask->baseAddress(), mask->baseAddress() + mask->dataSize(), std::byte { 200 });
            return mask;
        };
    });
    camera->setPersonSegmentationEnabled(true);
    EXPECT_TRUE(camera->isPersonSegmentationEnabled());
    frameAt(4.0);
    ASSERT_TRUE(camera->currentTextures().personMask);
    EXPECT_EQ(qGray(camera->currentTextures().personMask->toImage().pixel(3, 3)), 200);

    camera->setPersonSegmentationEnabled(false);
    EXPECT_FALSE(camera->isPersonSegmentationEnabled());
    EXPECT_FALSE(camera->currentTextures().personMask);
    frameAt(5.0);
    EXPECT_FALSE(camera->currentTextures().personMask);
    EXPECT_TRUE(camera->currentTextures().texture);
}

TEST_F(CameraTest, AttachedViewsDrawOnEveryFrameAndDetachingReportsTheRest)
{
    configure(platform::media::CaptureDevicePosition::back);
    metal_globals::RenderableMTKView first;
    metal_globals::RenderableMTKView second;
    camera->attachRenderableView(&first);
    camera->attachRenderableView(&first);
    camera->attachRenderableView(&second);
    EXPECT_TRUE(camera->isRenderableViewAttached(&first));
    // Each draw, shown or not, takes a new frame number.
    const auto firstBefore = first.rendererId();
    const auto secondBefore = second.rendererId();
    for (int index = 0; index < 3; ++index) {
        frameAt(10.0 + index / 30.0);
    }
    EXPECT_EQ(first.rendererId(), firstBefore + 3); // attached twice, drawn once a frame
    EXPECT_EQ(second.rendererId(), secondBefore + 3);
    ::testing::internal::CaptureStdout();
    camera->detachRenderableView(&first);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "REMOVED CAMERA VIDEO CAPTURE METAL VIEW (1)\n");
    EXPECT_FALSE(camera->isRenderableViewAttached(&first));
    EXPECT_TRUE(camera->isRenderableViewAttached(&second));
}

TEST_F(CameraTest, FramesFromTheCaptureThreadReachTheTextureOnTheMainQueue)
{
    auto timed = std::make_unique<SyntheticCaptureSource>();
    project_settings::CameraDevices liveDevices;
    liveDevices.discover(*timed);
    Camera live(std::move(timed), liveDevices);
    std::thread::id consumerThread;
    live.setSampleConsumers([&](const platform::media::CapturedVideoFrame&) { consumerThread = std::this_thread::get_id(); }, nullptr);
    bool sized = false;
    live.configureSession(live.availableCaptureDevices().front()).then([&] { sized = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return sized; }, patience));
    EXPECT_TRUE(live.currentTexture());
    EXPECT_NE(consumerThread, std::this_thread::get_id());
    live.stopRunning();
}

TEST_F(CameraTest, PhotosRecordTheirSizePerDevice)
{
    configure(platform::media::CaptureDevicePosition::back);
    bool taken = false;
    camera->capturePhoto().then([&](const QImage&) { taken = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return taken; }, patience));
    // Learnt from the photo, replacing what discovery reported, in the shared list the project sizes read.
    const auto& sizes = camera->deviceToPhotoDimensionsMap();
    ASSERT_EQ(sizes.count("synthetic-back"), 1u);
    EXPECT_EQ(sizes.at("synthetic-back"), (project_settings::PhotoDimensions { 1280, 720 }));
    EXPECT_EQ(&sizes, &devices.deviceToPhotoDimensionsMap());
}

} // namespace
