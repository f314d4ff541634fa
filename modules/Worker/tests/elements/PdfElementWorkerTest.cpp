// The PDF worker: the page at a tick, recorded page turns, page moves, loads through the store on the main
// queue, the reduced retry of an oversized page, the pixels of a page and its turn, and the stored page a layer
// read back starts on.
#include "FakeStores.hpp"
#include "Settle.hpp"
#include "WorkerGpuSupport.hpp"

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/ElementThumbnails.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/WorkerErrors.hpp>

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Model/RenderContext.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace {

using namespace worker;
using namespace worker_elements_test;
using platform::testing::pixelMatches;
using Ticks = std::vector<model::PDFPageTick>;

constexpr int frameWidth = 200;
constexpr int frameHeight = 100;

model::PDFElement pdfElement(std::int64_t pageCount, std::optional<Ticks> pageTicks = std::nullopt)
{
    return model::PDFElement(QUuid::createUuid(), QRectF(0, 0, frameWidth, frameHeight), pageCount, std::move(pageTicks));
}

// Three coloured pages written by the test, served by a fake store.
struct ColourPdf {
    QTemporaryDir folder;
    std::shared_ptr<FakeStoredPdfPages> store = std::make_shared<FakeStoredPdfPages>();

    ColourPdf()
    {
        const QString path = folder.filePath(QStringLiteral("pages.pdf"));
        writeColourPagesPdf(path, { Qt::red, Qt::green, Qt::blue }, QSizeF(frameWidth, frameHeight));
        store->document.emplace(path);
    }

    std::shared_ptr<PdfElementWorker> worker(std::optional<Ticks> pageTicks = std::nullopt)
    {
        return PdfElementWorker::create(QUuid::createUuid(), pdfElement(3, std::move(pageTicks)), store);
    }
};

model::RenderContext frameContext(double localTick = 0)
{
    model::RenderContext context;
    context.transform = worker_gpu_test::canvasToClip(frameWidth, frameHeight);
    context.quadBuffers = metal_globals::MetalGlobals::shared().defaultQuadBuffers();
    context.localTick = localTick;
    return context;
}

QImage draw(const std::shared_ptr<metal_globals::MetalRenderer>& renderer)
{
    return metal_globals::OffscreenRenderer::renderImage(frameWidth, frameHeight, renderer);
}

TEST(PdfPageTicksTest, ThePageOfTheLastTickNotAfterTheTick)
{
    const Ticks three { { 0, 0 }, { 120, 1 }, { 240, 2 } };
    struct Case {
        std::optional<Ticks> ticks;
        std::int64_t tick;
        std::int64_t page;
    };
    const Case cases[] = {
        { three, 0, 0 },
        { three, 119, 0 },
        { three, 120, 1 },
        { three, 239, 1 },
        { three, 240, 2 },
        { three, 100000, 2 },
        { Ticks { { 50, 1 } }, 10, 0 },
        { Ticks {}, 10, 0 },
        { std::nullopt, 10, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageAtTick(c.ticks, c.tick), c.page) << c.tick;
    }
}

TEST(PdfPageTurnTest, TurnsAreRecordedMergedAndKeptWithinTheDocument)
{
    struct Case {
        const char* name;
        std::optional<Ticks> ticks;
        std::int64_t tick;
        bool forward;
        // None: the turn is refused and nothing changes.
        std::optional<std::optional<Ticks>> recorded;
        std::int64_t pageShown;
    };
    const Case cases[] = {
        { "first turn", std::nullopt, 300, true, std::optional<Ticks>(Ticks { { 300, 1 } }), 1 },
        // The turn goes on from the page shown at the tick; the earlier turn close to it is replaced.
        { "within the merge window", Ticks { { 300, 1 } }, 310, true, std::optional<Ticks>(Ticks { { 310, 2 } }), 2 },
        { "back later", Ticks { { 300, 1 } }, 600, false, std::optional<Ticks>(Ticks { { 300, 1 }, { 600, 0 } }), 0 },
        { "just outside the window", Ticks { { 300, 1 } }, 315, true, std::optional<Ticks>(Ticks { { 300, 1 }, { 315, 2 } }), 2 },
        { "sorted in", Ticks { { 300, 1 }, { 600, 2 } }, 100, true, std::optional<Ticks>(Ticks { { 100, 1 }, { 600, 2 } }), 1 },
        { "only page 0 is left", Ticks { { 300, 1 } }, 305, false, std::optional<Ticks>(std::nullopt), 0 },
        { "before the first page", Ticks { { 300, 1 } }, 50, false, std::nullopt, 0 },
        { "past the last page", Ticks { { 10, 2 } }, 20, true, std::nullopt, 0 },
    };
    ColourPdf pdf;
    for (const Case& c : cases) {
        const auto worker = pdf.worker(c.ticks);
        const auto turned = worker->turningPage(c.tick, c.forward);
        ASSERT_EQ(turned.has_value(), c.recorded.has_value()) << c.name;
        EXPECT_EQ(worker->pageIndex(), c.pageShown) << c.name;
        if (!c.recorded) {
            EXPECT_EQ(worker->pdfElement().pageTicks, c.ticks) << c.name;
            continue;
        }
        EXPECT_EQ(turned->pageTicks, *c.recorded) << c.name;
        EXPECT_EQ(worker->pdfElement(), *turned) << c.name;
    }
    EXPECT_TRUE(pdf.store->pagesAsked.empty()) << "unloaded workers render nothing";
}

TEST(PdfElementWorkerTest, PagesMoveWithinTheDocumentAndRenderOnlyWhileLoaded)
{
    ColourPdf pdf;
    const auto worker = pdf.worker();
    EXPECT_FALSE(worker->hasPreviousPage());
    worker->previousPage();
    EXPECT_EQ(worker->pageIndex(), 0);
    worker->nextPage();
    worker->nextPage();
    worker->nextPage();
    EXPECT_EQ(worker->pageIndex(), 2);
    EXPECT_FALSE(worker->hasNextPage());
    for (const std::int64_t ignored : { std::int64_t { -1 }, std::int64_t { 3 } }) {
        worker->setPageIndex(ignored);
        EXPECT_EQ(worker->pageIndex(), 2);
    }
    EXPECT_TRUE(pdf.store->pagesAsked.empty());

    // A loaded copy of an unloaded worker starts at the starting page, 0 without page ticks.
    const auto copy = std::dynamic_pointer_cast<PdfElementWorker>(settle(worker->loadedCopy()).value_or(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id(), worker->id());
    EXPECT_EQ(copy->pageIndex(), 0);
    EXPECT_NE(copy->texture(), nullptr);
    EXPECT_EQ(pdf.store->pagesAsked, std::vector<int> { 0 });

    // Loaded, every page change renders the new page at once.
    ASSERT_TRUE(settle(worker->load(true)));
    EXPECT_EQ(worker->loadStatus(), model::LoadStatus::fullResLoaded) << "always the full page";
    worker->setPageIndex(1);
    worker->previousPage();
    EXPECT_EQ(pdf.store->pagesAsked, (std::vector<int> { 0, 2, 1, 0 }));
    worker->unload();
    EXPECT_EQ(worker->texture(), nullptr);
    EXPECT_EQ(worker->pageIndex(), 0);
}

TEST(PdfElementWorkerTest, FailuresKeepWhatWasShown)
{
    ColourPdf pdf;
    const auto worker = pdf.worker();
    pdf.store->refuse = true;
    std::exception_ptr error;
    EXPECT_FALSE(settle(worker->load(false), &error));
    EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
    EXPECT_EQ(worker->loadStatus(), model::LoadStatus::fullResLoaded);
    EXPECT_EQ(worker->texture(), nullptr);

    pdf.store->refuse = false;
    worker->loadSync();
    const auto shown = worker->texture();
    ASSERT_NE(shown, nullptr);
    pdf.store->refuse = true;
    worker->nextPage();
    EXPECT_EQ(worker->pageIndex(), 1);
    EXPECT_EQ(worker->texture(), shown) << "the previous page stays";
    EXPECT_THROW(worker->loadSync(), std::runtime_error);
    EXPECT_EQ(worker->texture(), shown);

    EXPECT_THROW(PdfElementWorker::create(QUuid::createUuid(), pdfElement(1), nullptr), std::invalid_argument);
}

TEST(PdfElementWorkerTest, AReleasedWorkerFailsItsPendingLoadWithNilSelf)
{
    ColourPdf pdf;
    auto worker = pdf.worker();
    const auto pending = worker->load(false);
    worker.reset();
    std::exception_ptr error;
    EXPECT_FALSE(settle(pending, &error));
    EXPECT_EQ(codeOf<PdfElementWorkerError>(error), PdfElementWorkerError::nilSelf);
    EXPECT_TRUE(pdf.store->pagesAsked.empty());
}

TEST(PdfElementWorkerTest, AnOversizedPageIsRetriedOnceAtMost4096PointsLong)
{
    auto store = std::make_shared<FakeStoredPdfPages>();
    store->fixedPage = QImage(5000, 2500, QImage::Format_ARGB32_Premultiplied);
    store->fixedPage.fill(Qt::red);
    std::vector<QSize> offered;
    const auto refuseAbove4096 = [&offered](const QImage& page) {
        offered.push_back(page.size());
        if (page.width() > 4096 || page.height() > 4096) {
            throw platform::gpu::GpuException(platform::gpu::GpuError::allocationFailed, "too large");
        }
        return platform::gpu::Texture::fromImage(metal_globals::MetalGlobals::shared().device(), page);
    };
    const auto worker = PdfElementWorker::create(QUuid::createUuid(), pdfElement(1), store, refuseAbove4096);
    worker->loadSync();
    ASSERT_NE(worker->texture(), nullptr);
    EXPECT_EQ(offered, (std::vector<QSize> { QSize(5000, 2500), QSize(4096, 2048) }));
    EXPECT_EQ(worker->texture()->width(), 4096);

    // A refusal of the reduced page too is the load's error; there is no third try.
    offered.clear();
    const auto refuseAll = [&offered](const QImage& page) -> std::shared_ptr<platform::gpu::Texture> {
        offered.push_back(page.size());
        throw platform::gpu::GpuException(platform::gpu::GpuError::allocationFailed, "no texture");
    };
    const auto refused = PdfElementWorker::create(QUuid::createUuid(), pdfElement(1), store, refuseAll);
    std::exception_ptr error;
    EXPECT_FALSE(settle(refused->load(false), &error));
    EXPECT_EQ(codeOf<platform::gpu::GpuError>(error), platform::gpu::GpuError::allocationFailed);
    EXPECT_EQ(offered.size(), 2U);

    store->fixedPage = QImage();
    const auto blank = PdfElementWorker::create(QUuid::createUuid(), pdfElement(1), store);
    EXPECT_FALSE(settle(blank->load(false), &error));
    EXPECT_EQ(codeOf<PdfElementWorkerError>(error), PdfElementWorkerError::nilCGImage);
}

TEST(PdfElementWorkerTest, ASynchronousLoadOffTheMainThreadReachesTheStoreOnIt)
{
    ColourPdf pdf;
    const auto worker = pdf.worker();
    std::atomic<bool> finished = false;
    std::thread writer([&] {
        worker->loadSync();
        finished = true;
    });
    // The main thread keeps serving its queue, as it does while the offline writer runs.
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return finished.load(); }, std::chrono::seconds(60)));
    writer.join();
    EXPECT_EQ(pdf.store->callsOffTheGuiThread, 0);
    EXPECT_EQ(pdf.store->pagesAsked, std::vector<int> { 0 });
    EXPECT_NE(worker->texture(), nullptr);
}

TEST(PdfLayerPixelTest, PageIsDrawnAndTurnsAtItsPageTick)
{
    ColourPdf pdf;
    const auto worker = pdf.worker(Ticks { { 0, 0 }, { 120, 1 } });
    ASSERT_TRUE(worker->hasPageTicks());
    ASSERT_TRUE(settle(worker->load(false)));

    const QImage first = draw(worker->render(frameContext(119.9)));
    first.save(platform::testing::artifactPath(QStringLiteral("worker-pdf-page.png")));
    EXPECT_EQ(worker->pageIndex(), 0);
    for (const QPoint at : { QPoint(100, 50), QPoint(5, 5), QPoint(194, 94) }) {
        EXPECT_TRUE(pixelMatches(first, at.x(), at.y(), Qt::red, 4)) << at.x() << "," << at.y();
    }

    const QImage turned = draw(worker->render(frameContext(120)));
    turned.save(platform::testing::artifactPath(QStringLiteral("worker-pdf-turned.png")));
    EXPECT_EQ(worker->pageIndex(), 1);
    EXPECT_TRUE(pixelMatches(turned, 100, 50, Qt::green, 4)) << "the frame that turns the page shows it";
    EXPECT_EQ(pdf.store->pagesAsked, (std::vector<int> { 0, 1 }));

    // Page ticks whose last tick is 0 name the page the layer starts on and leave later turns to the caller.
    const auto still = pdf.worker(Ticks { { 0, 2 } });
    EXPECT_FALSE(still->hasPageTicks());
    EXPECT_EQ(still->pageIndex(), 2);
    still->previousPage();
    std::ignore = still->render(frameContext(50));
    EXPECT_EQ(still->pageIndex(), 1);
    still->updatePageIndex(0);
    EXPECT_EQ(still->pageIndex(), 2);
}

// The renditions' side of the store: which PDF pages its thumbnails were asked for.
class PdfThumbnailPagesAsked final : public StoredThumbnailSource {
public:
    platform::async::Promise<QImage> imageThumbnail(const model::ImageElement&) override
    {
        return platform::async::Promise<QImage>::rejected(std::make_exception_ptr(std::runtime_error("no images")));
    }
    QImage pdfPageThumbnail(const model::PDFElement&, int pageIndex) override
    {
        pagesAsked.push_back(pageIndex);
        QImage page(8, 5, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        return page;
    }

    std::vector<int> pagesAsked;
};

TEST(PdfLayerPixelTest, AReopenedLayerShowsItsStoredPageOnTheCanvasAndInItsThumbnail)
{
    struct Case {
        const char* name;
        std::optional<Ticks> ticks;
        std::int64_t page;
    };
    const Case cases[] = {
        { "never turned", std::nullopt, 0 },
        { "turned twice at its start", Ticks { { 0, 2 } }, 2 },
        { "turned at its start and back later", Ticks { { 0, 1 }, { 120, 0 } }, 1 },
        { "turned only later", Ticks { { 120, 2 } }, 0 },
        { "a page the document lacks", Ticks { { 0, 5 } }, 0 },
    };
    const QColor pageColours[] = { Qt::red, Qt::green, Qt::blue };
    ColourPdf pdf;
    WorkerServices services;
    services.storedPdfPages = pdf.store;
    const auto renditions = std::make_shared<PdfThumbnailPagesAsked>();
    ThumbnailServices thumbnails;
    thumbnails.renditions = renditions;
    for (const Case& c : cases) {
        // As the editor makes it for a project read back from the store.
        const model::ComposableElementWrapper element = pdfElement(3, c.ticks);
        const auto worker = std::dynamic_pointer_cast<PdfElementWorker>(WorkerDispatch(services).makeWorker(element));
        ASSERT_NE(worker, nullptr) << c.name;
        EXPECT_EQ(worker->pageIndex(), c.page) << c.name;
        ASSERT_TRUE(settle(worker->load(false))) << c.name;
        const QImage shown = draw(worker->render(frameContext(0)));
        EXPECT_TRUE(pixelMatches(shown, 100, 50, pageColours[c.page], 4)) << c.name;

        renditions->pagesAsked.clear();
        const auto provider = thumbnailProvider(element, thumbnails);
        ASSERT_TRUE(settle(provider->thumbnails({ 0 }, QSizeF(72, 45)))) << c.name;
        EXPECT_EQ(renditions->pagesAsked, std::vector<int> { static_cast<int>(c.page) }) << c.name;
    }
}

TEST(PdfElementWorkerTest, TheDispatchMakesAWorkerOnlyWithTheStoredPages)
{
    const model::ComposableElementWrapper element = pdfElement(2);
    EXPECT_THROW((void)WorkerDispatch().makeWorker(element), ElementKindDispatchException);
    WorkerServices services;
    services.storedPdfPages = std::make_shared<FakeStoredPdfPages>();
    const auto made = std::dynamic_pointer_cast<PdfElementWorker>(WorkerDispatch(services).makeWorker(element));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->id(), element.pdfElement()->id());
    EXPECT_EQ(made->pdfElement(), *element.pdfElement());
    EXPECT_EQ(made->loadStatus(), model::LoadStatus::notLoaded);
}

} // namespace
