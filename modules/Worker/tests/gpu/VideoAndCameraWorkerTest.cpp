// The video and camera workers drawing real frames: a generated movie and the synthetic camera.
#include "WorkerGpuSupport.hpp"

#include <Worker/CameraElementWorker.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/VideoElementWorker.hpp>
#include <Worker/WorkerErrors.hpp>

#include <Camera/Camera.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Model/RenderContext.hpp>
#include <SequentialVideoReader/PixelBufferProvider.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/media/CaptureSource.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace worker;
using namespace worker_gpu_test;
using platform::async::MainQueue;
using platform::testing::pixelMatches;

constexpr std::chrono::seconds patience { 30 };
constexpr int width = 64;
constexpr int height = 32;

std::shared_ptr<platform::gpu::PixelBuffer> solidFrame(QColor colour)
{
    auto buffer = platform::gpu::PixelBuffer::create(width, height, platform::gpu::PixelBufferFormat::bgra32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(
            buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
        for (int x = 0; x < width; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(colour.blue());
            row[4 * x + 1] = static_cast<std::uint8_t>(colour.green());
            row[4 * x + 2] = static_cast<std::uint8_t>(colour.red());
            row[4 * x + 3] = 255;
        }
    }
    return buffer;
}

// Two seconds at 30 frames per second: red for the first second, blue for the second.
std::filesystem::path writeMovie(const QString& folder)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = (folder + "/clip.mov").toStdString();
    settings.size = QSize(width, height);
    settings.crf = 10;
    platform::media::MovieWriter writer(settings);
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_TRUE(writer.appendVideoFrameRetrying(solidFrame(frame < 30 ? Qt::red : Qt::blue), frame / 30.0, 400));
    }
    return writer.finish();
}

class FixedVideo final : public StoredVideoSource {
public:
    explicit FixedVideo(std::filesystem::path moviePath)
        : path(std::move(moviePath))
    {
    }
    platform::async::Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return platform::async::Promise<std::filesystem::path>::resolved(path);
    }
    std::filesystem::path path;
};

class RecordingProvider final : public sequential_video_reader::PixelBufferProvider {
public:
    std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double forTime) override
    {
        times.push_back(forTime);
        return solidFrame(Qt::green);
    }
    std::vector<double> times;
};

bool settleVoid(const platform::async::Promise<void>& promise)
{
    bool done = false;
    promise.finally([&] { done = true; });
    return MainQueue::runUntil([&] { return done; }, patience);
}

class VideoWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { movie = writeMovie(folder.path()); }

    std::shared_ptr<VideoElementWorker> loadedWorker()
    {
        auto worker = VideoElementWorker::create(QUuid::createUuid(), element, services);
        bool loaded = false;
        worker->load(false).then([&](const model::LoadResult& result) { loaded = result.didLoad; });
        EXPECT_TRUE(MainQueue::runUntil([&] { return loaded; }, patience));
        return worker;
    }

    QImage frameAt(const model::Composition& composition, double tick)
    {
        FrameRequest request;
        request.parentTransform = canvasToClip(width, height);
        return metal_globals::OffscreenRenderer::renderImage(
            width, height, makeCompositionRenderer(composition, request, tick));
    }

    QTemporaryDir folder;
    std::filesystem::path movie;
    model::VideoElement element { QUuid::createUuid(), QRectF(0, 0, width, height), 120, {} };
    std::shared_ptr<TextureUpdates> updates = std::make_shared<TextureUpdates>();
    WorkerServices services { .storedVideos = std::make_shared<FixedVideo>(movie), .textureUpdates = updates };
};

TEST_F(VideoWorkerTest, LayerShowsTheFrameOfEachTickAfterItsSeek)
{
    services.storedVideos = std::make_shared<FixedVideo>(movie);
    auto worker = loadedWorker();
    ASSERT_NE(worker->texture(), nullptr);
    const model::ComposedElement layer(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, stillMotion(120), 0, std::nullopt, 0, worker);
    CompositionWorker composition(model::Composition(
        QRectF(-width / 2.0, -height / 2.0, width, height), std::vector { layer }, QUuid::createUuid()));

    std::vector<QUuid> notified;
    auto subscription = updates->subscribe([&](const QUuid& id) { notified.push_back(id); });
    const struct {
        double tick;
        QColor colour;
    } cases[] = { { 30, Qt::red }, { 90, Qt::blue }, { 10, Qt::red } };
    for (const auto& c : cases) {
        ASSERT_TRUE(settleVoid(composition.seekAsync(c.tick, 0)));
        const QImage frame = frameAt(composition.composition(), c.tick);
        EXPECT_TRUE(pixelMatches(frame, width / 2, height / 2, c.colour, 12)) << "tick " << c.tick;
    }
    // Each exact seek told the canvases once; a seek with a tolerance does not.
    EXPECT_EQ(notified, std::vector<QUuid>(3, worker->id()));
    ASSERT_TRUE(settleVoid(worker->seekAsync(80, 6)));
    EXPECT_EQ(notified.size(), 3U);
    subscription.dispose();
}

TEST_F(VideoWorkerTest, ProviderReplacesThePlayerWhileAttached)
{
    services.storedVideos = std::make_shared<FixedVideo>(movie);
    auto worker = loadedWorker();
    auto provider = std::make_shared<RecordingProvider>();
    worker->attachPixelBufferProvider(provider, 120);
    EXPECT_EQ(worker->texture(), nullptr);
    // Seeks do nothing while a provider is attached.
    ASSERT_TRUE(settleVoid(worker->seekAsync(30, 0)));

    model::RenderContext context;
    context.quadBuffers = metal_globals::MetalGlobals::shared().defaultQuadBuffers();
    context.transform = canvasToClip(width, height);
    context.localTick = 30;
    const auto renderer = worker->render(context);
    EXPECT_EQ(provider->times, std::vector<double> { 150 });
    EXPECT_TRUE(
        pixelMatches(metal_globals::OffscreenRenderer::renderImage(width, height, renderer), 32, 16, Qt::green, 2));

    ASSERT_TRUE(settleVoid(worker->detachPixelBufferProvider()));
    EXPECT_FALSE(worker->hasPixelBufferProvider());
    ASSERT_NE(worker->texture(), nullptr);
    EXPECT_TRUE(pixelMatches(worker->texture()->toImage(), 32, 16, Qt::red, 12));
}

// The editor's playback asks for frames at the size they are shown: a layer shown at a quarter is uploaded
// reduced and still fills its rectangle; shown whole, or without the view's size, at full size.
TEST_F(VideoWorkerTest, PlayedFramesAreUploadedReducedOnlyWhereShownSmall)
{
    std::shared_ptr<sequential_video_reader::SequentialVideoReader> reader;
    sequential_video_reader::SequentialVideoReader::make(movie, 0).then(
        [&](const std::shared_ptr<sequential_video_reader::SequentialVideoReader>& made) { reader = made; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return reader != nullptr; }, patience));
    struct Case {
        double scale;
        bool askedAtShownSize;
        int textureWidth;
    };
    for (const Case& item : { Case { 0.25, true, width / 4 }, Case { 0.5, true, width / 2 }, Case { 0.9, true, width },
             Case { 2, true, width }, Case { 0.25, false, width } }) {
        auto worker = VideoElementWorker::create(QUuid::createUuid(), element, services);
        worker->attachPixelBufferProvider(reader, 0);
        if (item.askedAtShownSize) {
            worker->askFramesAtShownSize([] { return QSize(width, height); });
        }
        model::RenderContext context;
        context.quadBuffers = metal_globals::MetalGlobals::shared().defaultQuadBuffers();
        context.transform = QTransform::fromScale(item.scale, item.scale) * canvasToClip(width, height);
        const auto renderer = worker->render(context);
        ASSERT_NE(worker->texture(), nullptr);
        EXPECT_EQ(worker->texture()->width(), item.textureWidth) << "scale " << item.scale;
        const QImage drawn = metal_globals::OffscreenRenderer::renderImage(width, height, renderer);
        EXPECT_TRUE(pixelMatches(drawn, width / 2, height / 2, Qt::red, 12)) << "scale " << item.scale;
        if (item.scale < 1) {
            EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 0) << "scale " << item.scale; // outside the shrunken layer
        }
    }
}

TEST_F(VideoWorkerTest, UnloadedWorkersLoadNothingLate)
{
    services.storedVideos = std::make_shared<FixedVideo>(movie);
    auto worker = VideoElementWorker::create(QUuid::createUuid(), element, services);
    EXPECT_THROW(worker->loadSync(), VideoElementWorkerException);
    EXPECT_EQ(worker->loadStatus(), model::LoadStatus::fullResLoaded);

    // Unloaded while the load is pending: nothing is opened afterwards.
    std::optional<model::LoadResult> result;
    worker->load(false).then([&](const model::LoadResult& r) { result = r; });
    worker->unload();
    ASSERT_TRUE(MainQueue::runUntil([&] { return result.has_value(); }, patience));
    EXPECT_FALSE(result->didLoad);
    EXPECT_EQ(worker->texture(), nullptr);

    // Detaching from an unloaded worker drops the provider and loads nothing; without one it does nothing.
    worker->attachPixelBufferProvider(std::make_shared<RecordingProvider>(), 0);
    ASSERT_TRUE(settleVoid(worker->detachPixelBufferProvider()));
    EXPECT_EQ(worker->texture(), nullptr);
    ASSERT_TRUE(settleVoid(worker->detachPixelBufferProvider()));
    // A seek without a player resolves at once.
    ASSERT_TRUE(settleVoid(worker->seekAsync(30, 0)));
}

TEST_F(VideoWorkerTest, AMovieThatAppearsLateIsOpenedOnALaterAttempt)
{
    // The movie is not there when the load starts and arrives 0.6 s later, within the six attempts 0.2 s apart;
    // the same holds for the reload after a provider is detached.
    const std::filesystem::path late = std::filesystem::path(folder.path().toStdString()) / "late.mov";
    services.storedVideos = std::make_shared<FixedVideo>(late);
    const auto arriveLate = [&] {
        std::filesystem::remove(late);
        QTimer::singleShot(600, [&] { std::filesystem::copy_file(movie, late); });
    };

    arriveLate();
    auto worker = VideoElementWorker::create(QUuid::createUuid(), element, services);
    std::optional<bool> loaded;
    worker->load(false)
        .then([&](const model::LoadResult& result) { loaded = result.didLoad; })
        .catchError([&](std::exception_ptr) { loaded = false; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return loaded.has_value(); }, patience));
    EXPECT_TRUE(*loaded);
    ASSERT_NE(worker->texture(), nullptr);

    worker->attachPixelBufferProvider(std::make_shared<RecordingProvider>(), 0);
    arriveLate();
    std::optional<bool> reopened;
    worker->detachPixelBufferProvider().then([&] { reopened = true; }).catchError([&](std::exception_ptr) {
        reopened = false;
    });
    ASSERT_TRUE(MainQueue::runUntil([&] { return reopened.has_value(); }, patience));
    EXPECT_TRUE(*reopened);
    EXPECT_NE(worker->texture(), nullptr);
}

TEST_F(VideoWorkerTest, AMovieThatNeverAppearsFailsTheLoadAfterTheLastAttempt)
{
    services.storedVideos
        = std::make_shared<FixedVideo>(std::filesystem::path(folder.path().toStdString()) / "none.mov");
    auto worker = VideoElementWorker::create(QUuid::createUuid(), element, services);
    bool failed = false;
    worker->load(false).catchError([&](std::exception_ptr) { failed = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return failed; }, patience));
    EXPECT_EQ(worker->texture(), nullptr);
}

TEST(CameraWorkerTest, DrawsTheNewestCameraFrameOrTheOneHandedIn)
{
    auto made = std::make_unique<platform::media::SyntheticCaptureSource>(
        platform::media::SyntheticCaptureSource::defaultDevices(), true);
    auto* source = made.get();
    project_settings::CameraDevices devices;
    devices.discover(*made);
    camera::Camera camera(std::move(made), devices);
    bool sized = false;
    camera.configureSession(camera.captureDevice(model::CameraDevice::wideAngleCamera, model::CameraPosition::back))
        .then([&] { sized = true; });
    source->emitFrame(1.0);
    ASSERT_TRUE(MainQueue::runUntil([&] { return sized && camera.currentTexture(); }, patience));

    CameraElementWorker worker(
        QUuid::createUuid(), model::CameraElement(QUuid::createUuid()), WorkerServices { .camera = &camera });
    EXPECT_TRUE(worker.loadableIds().empty());
    const QSizeF size = camera.elementSize();
    ASSERT_GT(size.width(), 0);
    model::RenderContext context;
    context.quadBuffers = metal_globals::MetalGlobals::shared().defaultQuadBuffers();
    const int w = static_cast<int>(size.width());
    const int h = static_cast<int>(size.height());
    context.transform = canvasToClip(w, h);
    const QImage drawn = metal_globals::OffscreenRenderer::renderImage(w, h, worker.render(context));
    drawn.save(platform::testing::artifactPath("worker-camera.png"));
    const QImage expected = camera.currentTexture()->toImage().scaled(w, h);
    for (const QPoint at : { QPoint(w / 4, h / 4), QPoint(w / 2, h / 2), QPoint(3 * w / 4, 3 * h / 4) }) {
        EXPECT_TRUE(pixelMatches(drawn, at.x(), at.y(), expected.pixelColor(at), 24)) << at.x() << "," << at.y();
    }

    // A frame handed in with the options wins over the camera's own.
    context.options.cameraTexture = platform::gpu::Texture::fromImage(
        metal_globals::MetalGlobals::shared().device(), solidFrame(Qt::magenta)->toImage());
    EXPECT_TRUE(pixelMatches(
        metal_globals::OffscreenRenderer::renderImage(w, h, worker.render(context)), w / 2, h / 2, Qt::magenta, 2));

    // The person mask handed in with it (here: no person anywhere) cuts the picture only while segmentation is on.
    QImage noPerson(w, h, QImage::Format_Grayscale8);
    noPerson.fill(0);
    context.options.cameraSegmentationTexture
        = platform::gpu::Texture::fromImage(metal_globals::MetalGlobals::shared().device(), noPerson);
    for (const bool segmented : { false, true, false }) {
        worker.setPersonSegmentationEnabled(segmented);
        const QImage masked = metal_globals::OffscreenRenderer::renderImage(w, h, worker.render(context));
        EXPECT_EQ(masked.pixelColor(w / 2, h / 2).alpha(), segmented ? 0 : 255) << "segmentation " << segmented;
    }
}

} // namespace
