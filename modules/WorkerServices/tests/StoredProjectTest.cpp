// A project with every element kind, saved in a sandboxed store, closed, and opened by a new process of this test
// program against the same folder, where only the installed store services give the workers their media: every
// layer renders at two ticks, plays through the display link and exports to H.264 with its sound, and its
// drawing-sequence layer loads, splits and duplicates.
#include "StoredProject/StoredProject.hpp"

#include <WorkerServices/StoreSources.hpp>

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/DrawingSequenceWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerDuplication.hpp>
#include <Worker/LayerSplit.hpp>
#include <Worker/VideoElementWorker.hpp>

#include <Camera/Camera.hpp>
#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <PersistentStore/StoredElementCopies.hpp>
#include <ProjectSettings/CameraDevices.hpp>
#include <Record/OfflineMovieWriter.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <SettledPromise.hpp>
#include <platform/async/MainQueue.hpp>
#include <platform/media/AssetProbe.hpp>
#include <platform/media/CaptureSource.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/objectstore/ObjectId.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/ProgramHome.hpp>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::async::MainQueue;
using platform::async::testing::settled;
using platform::testing::pixelMatches;

constexpr std::chrono::minutes patience { 3 };
constexpr const char* folderVariable = "PLUMO_STORED_PROJECT_FOLDER";
constexpr const char* uriVariable = "PLUMO_STORED_PROJECT_URI";
constexpr int tolerance = 40;

QTransform canvasToClip()
{
    return QTransform::fromScale(2.0 / stored_project::canvasWidth, -2.0 / stored_project::canvasHeight);
}

QImage frameAt(const model::Composition& composition, double tick)
{
    worker::FrameRequest request;
    request.parentTransform = canvasToClip();
    return metal_globals::OffscreenRenderer::renderImage(stored_project::canvasWidth, stored_project::canvasHeight,
        worker::makeCompositionRenderer(composition, request, tick));
}

// Every probe of the project matches the frame at tick 30 or 90.
void expectProbes(const QImage& frame, bool atTick30, const std::string& where)
{
    for (const auto& probe : stored_project::probes()) {
        EXPECT_TRUE(pixelMatches(
            frame, probe.pixel.x(), probe.pixel.y(), atTick30 ? probe.atTick30 : probe.atTick90, tolerance))
            << probe.layer << " " << where;
    }
}

TEST(StoredProject, SavedClosedAndOpenedInANewProcessRendersPlaysAndExports)
{
    if (qEnvironmentVariableIsSet(folderVariable)) {
        GTEST_SKIP() << "the reopening process runs only its own part";
    }
    QTemporaryDir support;
    ASSERT_TRUE(support.isValid());
    const stored_project::ProjectMedia media = stored_project::writeMedia();
    QString uri;
    model::CompositionDocument document = stored_project::project(nullptr);
    {
        persistent_store::PersistentStore store(stored_project::storeConfiguration(support.path()));
        store.insertCompositionDocument(
            document, stored_project::recordInputs(document.composition, media), store.mainStoreIdentifier());
        uri = document.persistentStoreId()->objectIdentifier<platform::objectstore::ObjectId>()->uriRepresentation();
    }

    QProcess reopening;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(folderVariable), support.path());
    environment.insert(QString::fromLatin1(uriVariable), uri);
    // The project's media lie in this program's folders.
    platform::testing::giveHome(environment, platform::testing::thisProgramsHome());
    reopening.setProcessEnvironment(environment);
    reopening.setProcessChannelMode(QProcess::MergedChannels);
    reopening.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=StoredProjectReopened.*") });
    ASSERT_TRUE(reopening.waitForFinished(10 * 60 * 1000));
    const QString output = QString::fromUtf8(reopening.readAll());
    EXPECT_EQ(reopening.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    stored_project::removeMedia(media, document.composition);
}

class StoredProjectReopened : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable(folderVariable);
        if (folder.isEmpty()) {
            GTEST_SKIP() << "run by StoredProject in a process of its own";
        }
        store = std::make_unique<persistent_store::PersistentStore>(stored_project::storeConfiguration(folder));
        worker_services::installStoreSources(*store);

        auto made = std::make_unique<platform::media::SyntheticCaptureSource>(
            platform::media::SyntheticCaptureSource::defaultDevices(), true);
        auto* source = made.get();
        devices.discover(*made);
        camera = std::make_unique<camera::Camera>(std::move(made), devices);
        bool configured = false;
        camera
            ->configureSession(camera->captureDevice(model::CameraDevice::wideAngleCamera, model::CameraPosition::back))
            .then([&] { configured = true; });
        source->emitFrame(1.0);
        ASSERT_TRUE(MainQueue::runUntil([&] { return configured && camera->currentTexture(); }, patience));
        dispatch = std::make_unique<worker::WorkerDispatch>(worker::WorkerServices { .camera = camera.get() });
    }

    void TearDown() override { worker::installStoredSources({}); }

    QString folder;
    std::unique_ptr<persistent_store::PersistentStore> store;
    project_settings::CameraDevices devices;
    std::unique_ptr<camera::Camera> camera;
    std::unique_ptr<worker::WorkerDispatch> dispatch;
};

TEST_F(StoredProjectReopened, EveryLayerRendersPlaysExportsAndTheDrawingsSplitAndDuplicate)
{
    const auto id = store->persistentStoreId(qEnvironmentVariable(uriVariable), store->mainStoreIdentifier());
    const model::CompositionDocument document = store->compositionDocument(
        *id, [this](const model::ComposableElementWrapper& element) { return dispatch->makeWorker(element); });
    const model::Composition& composition = document.composition;
    ASSERT_EQ(composition.composedElements.size(), 7U);

    // Loaded by the memory manager from the store, then drawn at two ticks after the seeks.
    memory_manager::MemoryManager memory;
    memory.setComposition(composition);
    const auto loads = settled(memory.prepare(30));
    ASSERT_TRUE(loads.has_value()) << "a layer did not load from the store";
    worker::CompositionWorker root(composition);
    const QImage cameraFrame = camera->currentTexture()->toImage();
    const QColor cameraColour = cameraFrame.pixelColor(cameraFrame.width() / 2, cameraFrame.height() / 2);
    for (const double tick : { 30.0, 90.0 }) {
        ASSERT_TRUE(settled(root.seekAsync(tick, 0)));
        const QImage frame = frameAt(composition, tick);
        frame.save(platform::testing::artifactPath(QString("stored-project-tick%1.png").arg(tick)));
        expectProbes(frame, tick == 30.0, "at tick " + std::to_string(tick));
        EXPECT_TRUE(pixelMatches(
            frame, stored_project::cameraPixel().x(), stored_project::cameraPixel().y(), cameraColour, tolerance))
            << "camera at tick " << tick;
    }

    // Playback: readers on the video layers, nested one included, and frames driven by the display link.
    const auto locator = settled(worker_services::storedVideoLocator(*store, composition));
    ASSERT_TRUE(locator.has_value());
    const sequential_video_reader::VideoAssetLocator& locate = *locator;
    std::vector<std::shared_ptr<worker::VideoElementWorker>> reading;
    ASSERT_TRUE(settled(sequential_video_reader::installReaders(composition, 0, locate,
        [&reading](
            const model::ComposedElement& layer, std::shared_ptr<sequential_video_reader::PixelBufferProvider> reader) {
            auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(layer.worker);
            ASSERT_NE(video, nullptr);
            video->attachPixelBufferProvider(std::move(reader), 0);
            reading.push_back(std::move(video));
        })));
    EXPECT_EQ(reading.size(), 2U);
    ASSERT_TRUE(settled(memory.startPlaying(0)));
    display_link::DisplayLinkRunner runner;
    std::int64_t playhead = 0;
    QImage lastFrame;
    const bool played = settled(runner.start([&](const display_link::DisplayLinkRunner&) {
        memory.advance(playhead);
        lastFrame = frameAt(composition, static_cast<double>(playhead));
        playhead += 6;
        return playhead <= 90;
    }));
    EXPECT_TRUE(played);
    memory.stopPlaying();
    lastFrame.save(platform::testing::artifactPath("stored-project-played.png"));
    expectProbes(lastFrame, false, "after playing to tick 90");
    for (const auto& video : reading) {
        EXPECT_TRUE(settled(video->detachPixelBufferProvider()));
    }

    // Export with the clips' sound.
    QTemporaryDir output;
    record::OfflineMovieSettings settings;
    settings.outputPath = (output.path() + "/stored.mov").toStdString();
    settings.size = QSize(stored_project::canvasWidth, stored_project::canvasHeight);
    record::OfflineMovieWriter writer(composition, settings, locate);
    const auto written = settled(writer.write(std::make_shared<common::Canceler>(), {}));
    ASSERT_TRUE(written.has_value()) << "the export failed";
    const auto properties = platform::media::probeAsset(*written);
    EXPECT_NEAR(properties.duration, 3.0, 0.1);
    ASSERT_FALSE(properties.audioTracks.empty());
    const auto frames
        = platform::media::extractFrames(*written, { 0.5, 1.5 }, platform::media::SeekTolerance::exact(), QSize());
    for (std::size_t index = 0; index < frames.size(); ++index) {
        ASSERT_TRUE(frames[index].frame.has_value());
        const QImage frame = frames[index].frame->pixels->toImage();
        frame.save(platform::testing::artifactPath(QString("stored-project-export-%1.png").arg(index)));
        expectProbes(frame, index == 0, "in the export at " + std::to_string(index == 0 ? 0.5 : 1.5) + " s");
    }

    // The drawing-sequence layer: its second piece gets a stored copy and a worker that loads it; a duplicate
    // gets a worker of its own.
    const auto drawingLayer = std::find_if(composition.composedElements.begin(), composition.composedElements.end(),
        [](const model::ComposedElement& layer) { return layer.element.isDrawingSequence(); });
    ASSERT_NE(drawingLayer, composition.composedElements.end());
    worker::MainQueueSplitElementStore splitStore(
        [this](const model::ComposedElement& layer) { return persistent_store::storedSplitCopy(*store, layer); });
    const auto pieces = worker::splitting(*drawingLayer, 60, *dispatch, splitStore);
    ASSERT_TRUE(pieces.has_value());
    const auto pieceWorker = std::dynamic_pointer_cast<worker::DrawingSequenceWorker>(pieces->second.worker);
    ASSERT_NE(pieceWorker, nullptr);
    ASSERT_EQ(pieceWorker->loadables().size(), 2U);
    for (const auto& loadable : pieceWorker->loadables()) {
        const auto loaded = settled(loadable->load(false));
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(loaded->didLoad);
    }
    model::IdMap ids;
    const model::ComposedElement duplicate = worker::duplicating(*drawingLayer, ids, *dispatch);
    EXPECT_NE(duplicate.id, drawingLayer->id);
    const auto duplicateWorker = std::dynamic_pointer_cast<worker::DrawingSequenceWorker>(duplicate.worker);
    ASSERT_NE(duplicateWorker, nullptr);
    EXPECT_NE(duplicateWorker, std::dynamic_pointer_cast<worker::DrawingSequenceWorker>(drawingLayer->worker));
    EXPECT_EQ(duplicateWorker->loadables().size(), 2U);
}

} // namespace
