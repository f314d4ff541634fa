// A composition layer holding a video layer, copied from one project of the application's own store and pasted
// into another, renders its clip's frames and plays: the pasted clip reads its own linked file (the original one
// is gone by then). The store and the folders are the application's, in this test process's private home.
#include <ComposedElementToolsView/ComposedElementPasteboard.hpp>

#include <WorkerServices/StoreSources.hpp>

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/VideoElementWorker.hpp>
#include <Worker/WorkerServices.hpp>

#include <Common/Directories.hpp>
#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <SettledPromise.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Pasteboard.hpp>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace composed_element_tools_view {
namespace {

using platform::async::testing::settled;

constexpr int width = 64;
constexpr int height = 36;
constexpr std::int64_t clipTicks = 120;
constexpr int tolerance = 40;
const QRectF canvas(-width / 2.0, -height / 2.0, width, height);

// Two seconds at 30 frames a second, red for the first second and blue after, as the element's asset file.
void writeRedThenBlueClip(const QString& path)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path.toStdString();
    settings.size = QSize(width, height);
    settings.crf = 12;
    settings.preset = "ultrafast";
    platform::media::MovieWriter writer(settings);
    for (int frame = 0; frame < 60; ++frame) {
        auto buffer = platform::gpu::PixelBuffer::create(width, height, platform::gpu::PixelBufferFormat::bgra32);
        const bool red = frame < 30;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(
                buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
            for (int x = 0; x < width; ++x) {
                row[4 * x] = red ? 0 : 255;
                row[4 * x + 1] = 0;
                row[4 * x + 2] = red ? 255 : 0;
                row[4 * x + 3] = 255;
            }
        }
        ASSERT_TRUE(writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400));
    }
    writer.finish();
}

model::ComposedElement placed(model::ComposableElementWrapper element)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr,
        std::make_shared<const rendering_model::SegmentedRenderingModel>(clipTicks, QTransform(), QPointF()), 0,
        std::nullopt, 0, nullptr);
}

model::CompositionDocument projectOf(std::vector<model::ComposedElement> layers)
{
    return model::CompositionDocument(model::Composition(canvas, std::move(layers), QUuid::createUuid()), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 1, model::Orientation::landscape,
        model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        QPointF(), 1);
}

// The project saved in the store and read back with the workers the application gives its layers.
model::CompositionDocument stored(persistent_store::PersistentStore& store, const model::CompositionDocument& project,
    const std::map<QUuid, model::DataLocator>& locators, const worker::WorkerDispatch& dispatch)
{
    const model::GalleryDocument gallery(
        QUuid::createUuid(), false, QDateTime::currentDateTime(), project.tags, std::nullopt, project.title);
    store.insertGalleryDocument(
        gallery, project, persistent_store::RecordCreationInputs { locators, {}, {} }, store.mainStoreIdentifier());
    return store.compositionDocument(*gallery.elementDocumentPersistentStoreId(),
        [&dispatch](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
}

QImage frameAt(const model::Composition& composition, double tick)
{
    worker::FrameRequest request;
    request.parentTransform = QTransform::fromScale(2.0 / width, -2.0 / height);
    return metal_globals::OffscreenRenderer::renderImage(
        width, height, worker::makeCompositionRenderer(composition, request, tick));
}

QColor shownAt(std::int64_t tick)
{
    return tick < clipTicks / 2 ? Qt::red : Qt::blue;
}

// The workers get their media from the application's store, as after start-up.
class PastedNestedVideoTest : public ::testing::Test {
protected:
    void SetUp() override { worker_services::installStoreSources(store); }
    void TearDown() override { worker::installStoredSources({}); }

    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const common::Directories& directories = common::Directories::shared();
    const worker::WorkerDispatch dispatch;
};

TEST_F(PastedNestedVideoTest, ANestedVideoPastedIntoAnotherProjectRendersAndPlaysFromItsOwnFile)
{

    const model::VideoElement video(QUuid::createUuid(), canvas, static_cast<double>(clipTicks), QTransform());
    const model::DataLocator locator = model::DataLocator::assetDirectoryFilename(QStringLiteral("clip.mov"));
    const QString clipPath
        = directories.assetsDirectoryURL(video.id().toString(QUuid::WithoutBraces).toUpper(), locator.value(), true)
              .value_or(QUrl())
              .toLocalFile();
    ASSERT_FALSE(clipPath.isEmpty());
    writeRedThenBlueClip(clipPath);
    ASSERT_TRUE(QFile::exists(clipPath));
    const model::Composition nested(canvas, { placed(video) }, QUuid::createUuid());
    const model::CompositionDocument source
        = stored(store, projectOf({ placed(nested) }), { { video.id(), locator } }, dispatch);
    const model::CompositionDocument target = stored(store, projectOf({}), {}, dispatch);

    QTemporaryDir folder;
    platform::ui::MemoryPasteboard board;
    ComposedElementPasteboard pasteboard(LayerPasteboardServices { board, store, directories, dispatch,
        folder.filePath(QStringLiteral("ComposedElementPasteboard")), [] { return std::optional<std::int64_t>(); },
        [] { return false; } });
    pasteboard.copyToPasteboard(source.composition.composedElements.front());
    const model::CompositionDocument pasted = pasteboard.pasteFromPasteboard(target, false);
    ASSERT_EQ(pasted.composition.composedElements.size(), 1U);
    pasteboard.clearPasteboard();
    ASSERT_TRUE(QFile::remove(clipPath));

    // Opened again as the editor opens a project: from the store, with the application's workers.
    const model::CompositionDocument reopened = store.compositionDocument(*pasted.persistentStoreId(),
        [this](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
    const model::Composition& composition = reopened.composition;
    ASSERT_EQ(composition.composedElements.size(), 1U);
    const model::Composition* pastedNest = composition.composedElements.front().element.composition();
    ASSERT_NE(pastedNest, nullptr);
    ASSERT_EQ(pastedNest->composedElements.size(), 1U);
    EXPECT_NE(pastedNest->composedElements.front().element.id(), video.id());

    memory_manager::MemoryManager memory;
    memory.setComposition(composition);
    ASSERT_TRUE(settled(memory.prepare(30)).has_value()) << "the pasted layer did not load";
    worker::CompositionWorker root(composition);
    for (const std::int64_t tick : { 30, 90 }) {
        ASSERT_TRUE(settled(root.seekAsync(static_cast<double>(tick), 0)));
        const QImage frame = frameAt(composition, static_cast<double>(tick));
        frame.save(platform::testing::artifactPath(QString("pasted-nested-video-tick%1.png").arg(tick)));
        EXPECT_TRUE(platform::testing::pixelMatches(frame, width / 2, height / 2, shownAt(tick), tolerance))
            << "at tick " << tick;
    }

    // Played from the start: readers on the pasted clip, frames driven by the display link.
    const auto locate = settled(worker_services::storedVideoLocator(store, composition));
    ASSERT_TRUE(locate.has_value());
    std::vector<std::shared_ptr<worker::VideoElementWorker>> reading;
    ASSERT_TRUE(settled(sequential_video_reader::installReaders(composition, 0, *locate,
        [&reading](
            const model::ComposedElement& layer, std::shared_ptr<sequential_video_reader::PixelBufferProvider> reader) {
            auto clip = std::dynamic_pointer_cast<worker::VideoElementWorker>(layer.worker);
            ASSERT_NE(clip, nullptr);
            clip->attachPixelBufferProvider(std::move(reader), 0);
            reading.push_back(std::move(clip));
        })));
    ASSERT_EQ(reading.size(), 1U);
    ASSERT_TRUE(settled(memory.startPlaying(0)));
    display_link::DisplayLinkRunner runner;
    std::int64_t playhead = 0;
    std::map<std::int64_t, QImage> played;
    EXPECT_TRUE(settled(runner.start([&](const display_link::DisplayLinkRunner&) {
        memory.advance(playhead);
        const QImage frame = frameAt(composition, static_cast<double>(playhead));
        if (playhead == 30 || playhead == 90) {
            played[playhead] = frame;
        }
        playhead += 6;
        return playhead <= 90;
    })));
    memory.stopPlaying();
    for (const auto& [tick, frame] : played) {
        frame.save(platform::testing::artifactPath(QString("pasted-nested-video-played-tick%1.png").arg(tick)));
        EXPECT_TRUE(platform::testing::pixelMatches(frame, width / 2, height / 2, shownAt(tick), tolerance))
            << "played at tick " << tick;
    }
    EXPECT_EQ(played.size(), 2U);
    EXPECT_TRUE(settled(reading.front()->detachPixelBufferProvider()));
}

} // namespace
} // namespace composed_element_tools_view
