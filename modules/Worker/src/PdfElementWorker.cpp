#include "Worker/PdfElementWorker.hpp"

#include "Worker/ImageElementWorker.hpp"
#include "Worker/TexturedLayerRenderer.hpp"

#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace worker {

using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

std::string describe(PdfElementWorkerError error)
{
    switch (error) {
    case PdfElementWorkerError::nilCGImage:
        return "PDFElementWorkerError.nilCGImage";
    case PdfElementWorkerError::nilCIImage:
        return "PDFElementWorkerError.nilCIImage";
    case PdfElementWorkerError::nilSelf:
        return "PDFElementWorkerError.nilSelf";
    case PdfElementWorkerError::nilTexture:
        return "PDFElementWorkerError.nilTexture";
    }
    return "PDFElementWorkerError";
}

std::int64_t pageAtTick(const std::optional<std::vector<model::PDFPageTick>>& pageTicks, std::int64_t tick)
{
    std::int64_t page = 0;
    if (pageTicks) {
        for (const auto& entry : *pageTicks) {
            if (entry.tick <= tick) {
                page = entry.pageIndex;
            }
        }
    }
    return page;
}

std::int64_t startingPage(const model::PDFElement& element)
{
    const std::int64_t page = pageAtTick(element.pageTicks, 0);
    return page >= 0 && page < element.pageCount ? page : 0;
}

std::optional<std::vector<model::PDFPageTick>> pageTicksTurning(
    const std::optional<std::vector<model::PDFPageTick>>& pageTicks, std::int64_t tick, std::int64_t newPage)
{
    if (!pageTicks) {
        return std::vector<model::PDFPageTick> { { tick, newPage } };
    }
    std::vector<model::PDFPageTick> kept;
    for (const auto& entry : *pageTicks) {
        // Differences of ticks far apart saturate rather than overflow.
        const double distance = std::abs(static_cast<double>(entry.tick) - static_cast<double>(tick));
        if (distance >= static_cast<double>(pageTurnMergeTicks)) {
            kept.push_back(entry);
        }
    }
    if (pageAtTick(kept, tick) != newPage) {
        kept.push_back({ tick, newPage });
        std::stable_sort(kept.begin(), kept.end(),
            [](const model::PDFPageTick& a, const model::PDFPageTick& b) { return a.tick < b.tick; });
    }
    std::vector<model::PDFPageTick> changes;
    std::int64_t previous = 0;
    for (const auto& entry : kept) {
        if (entry.pageIndex != previous) {
            changes.push_back(entry);
        }
        previous = entry.pageIndex;
    }
    if (changes.empty()) {
        return std::nullopt;
    }
    return changes;
}

namespace {

std::shared_ptr<platform::gpu::Texture> textureOnSharedDevice(const QImage& page)
{
    return platform::gpu::Texture::fromImage(metal_globals::MetalGlobals::shared().device(), page);
}

} // namespace

std::shared_ptr<PdfElementWorker> PdfElementWorker::create(QUuid id, model::PDFElement element,
    std::shared_ptr<StoredPdfPageSource> pages, PageTextureLoader textureLoader)
{
    return std::make_shared<PdfElementWorker>(id, std::move(element), std::move(pages), std::move(textureLoader));
}

PdfElementWorker::PdfElementWorker(QUuid id, model::PDFElement element, std::shared_ptr<StoredPdfPageSource> pages,
    PageTextureLoader textureLoader)
    : ElementWorker(id)
    , pdfElement_(std::move(element))
    , pages_(std::move(pages))
    , textureLoader_(textureLoader ? std::move(textureLoader) : PageTextureLoader(&textureOnSharedDevice))
    , pageIndex_(startingPage(pdfElement_))
{
    if (!pages_) {
        throw std::invalid_argument("a PDF worker needs the stored pages");
    }
}

std::shared_ptr<platform::gpu::Texture> PdfElementWorker::makeTexture(const QImage& page, bool isRetry) const
{
    if (page.isNull()) {
        throw PdfElementWorkerException(PdfElementWorkerError::nilCGImage);
    }
    std::exception_ptr refusal;
    try {
        if (auto texture = textureLoader_(page)) {
            return texture;
        }
    } catch (...) {
        refusal = std::current_exception();
    }
    if (isRetry) {
        if (refusal) {
            std::rethrow_exception(refusal);
        }
        throw PdfElementWorkerException(PdfElementWorkerError::nilTexture);
    }
    const double ratio = page.devicePixelRatio() > 0 ? page.devicePixelRatio() : 1.0;
    const double width = page.width() / ratio;
    const double height = page.height() / ratio;
    const double longest = std::max(width, height);
    const double factor = longest > largestRetriedPageSide ? largestRetriedPageSide / longest : 1.0;
    const QSize reduced(static_cast<int>(std::lround(width * factor)), static_cast<int>(std::lround(height * factor)));
    QImage redrawn = reduced.isEmpty()
        ? QImage()
        : page.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return makeTexture(redrawn.isNull() ? page : redrawn, true);
}

std::shared_ptr<platform::gpu::Texture> PdfElementWorker::renderedPage(std::int64_t pageIndex) const
{
    if (pageIndex < 0 || pageIndex > std::numeric_limits<int>::max()) {
        throw PdfElementWorkerException(PdfElementWorkerError::nilCGImage, "page index out of range");
    }
    // The store and the GPU objects live on the main thread; from another thread this waits for it there.
    return onStoreQueue([this, pageIndex] {
        return makeTexture(pages_->pdfPageImage(pdfElement_, static_cast<int>(pageIndex)), false);
    });
}

Promise<LoadResult> PdfElementWorker::load(bool /*lowResolution*/)
{
    setLoadStatus(LoadStatus::fullResLoaded);
    const std::uint64_t generation = loadGeneration();
    const std::weak_ptr<PdfElementWorker> weak = std::static_pointer_cast<PdfElementWorker>(shared_from_this());
    const QUuid loadableId = id();
    const std::int64_t page = pageIndex_;
    auto [promise, resolver] = Promise<std::shared_ptr<platform::gpu::Texture>>::pending();
    platform::async::MainQueue::async([weak, page, resolver = resolver] {
        const auto self = weak.lock();
        if (!self) {
            resolver.reject(PdfElementWorkerException(PdfElementWorkerError::nilSelf));
            return;
        }
        try {
            resolver.fulfill(self->renderedPage(page));
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    });
    return promise.then([weak, generation, loadableId, page](std::shared_ptr<platform::gpu::Texture> texture) {
        const auto self = weak.lock();
        if (!self) {
            throw PdfElementWorkerException(PdfElementWorkerError::nilSelf);
        }
        if (!self->isCurrent(generation)) {
            return LoadResult { loadableId, false };
        }
        // A page change while the page was rendered has already shown the newer page.
        if (self->pageIndex_ == page || !self->texture_) {
            self->texture_ = std::move(texture);
        }
        return LoadResult { loadableId, true };
    });
}

void PdfElementWorker::loadSync()
{
    setLoadStatus(LoadStatus::fullResLoaded);
    texture_ = renderedPage(pageIndex_);
}

void PdfElementWorker::unload()
{
    setLoadStatus(LoadStatus::notLoaded);
    invalidatePendingLoads();
    texture_.reset();
}

Promise<std::shared_ptr<model::Loadable>> PdfElementWorker::loadedCopy()
{
    if (loadStatus() == LoadStatus::fullResLoaded) {
        return Promise<std::shared_ptr<model::Loadable>>::resolved(shared_from_this());
    }
    auto copy = create(id(), pdfElement_, pages_, textureLoader_);
    return copy->load(false).then([copy](const LoadResult&) { return std::shared_ptr<model::Loadable>(copy); });
}

void PdfElementWorker::renderPage()
{
    if (loadStatus() != LoadStatus::fullResLoaded) {
        return;
    }
    try {
        texture_ = renderedPage(pageIndex_);
    } catch (const std::exception&) {
        // The previous page stays on screen.
    }
}

void PdfElementWorker::showPage(std::int64_t pageIndex)
{
    if (pageIndex < 0 || pageIndex == pageIndex_ || pageIndex >= pdfElement_.pageCount) {
        return;
    }
    pageIndex_ = pageIndex;
    renderPage();
}

void PdfElementWorker::nextPage()
{
    showPage(pageIndex_ + 1);
}

void PdfElementWorker::previousPage()
{
    showPage(pageIndex_ - 1);
}

void PdfElementWorker::setPageIndex(std::int64_t pageIndex)
{
    showPage(pageIndex);
}

bool PdfElementWorker::hasPageTicks() const
{
    return pdfElement_.pageTicks && !pdfElement_.pageTicks->empty() && pdfElement_.pageTicks->back().tick > 0;
}

void PdfElementWorker::updatePageIndex(std::int64_t tick)
{
    showPage(pageAtTick(pdfElement_.pageTicks, tick));
}

std::optional<model::PDFElement> PdfElementWorker::turningPage(std::int64_t tick, bool forward)
{
    const std::int64_t current = pageAtTick(pdfElement_.pageTicks, tick);
    const std::int64_t next = forward ? current + 1 : current - 1;
    if (next < 0 || next >= pdfElement_.pageCount) {
        return std::nullopt;
    }
    model::PDFElement turned = pdfElement_;
    turned.pageTicks = pageTicksTurning(pdfElement_.pageTicks, tick, next);
    pdfElement_ = turned;
    showPage(next);
    return turned;
}

std::shared_ptr<metal_globals::MetalRenderer> PdfElementWorker::render(const model::RenderContext& context)
{
    constexpr double tickLimit = 9.0e18;
    if (hasPageTicks() && std::isfinite(context.localTick) && std::abs(context.localTick) < tickLimit) {
        showPage(pageAtTick(pdfElement_.pageTicks, static_cast<std::int64_t>(std::trunc(context.localTick))));
    }
    std::shared_ptr<PdfElementWorker> drawer;
    if (context.loadedLoadables && !context.loadedLoadables->empty()) {
        const auto found = context.loadedLoadables->find(id());
        if (found != context.loadedLoadables->end()) {
            drawer = std::dynamic_pointer_cast<PdfElementWorker>(found->second);
        }
    }
    if (!drawer) {
        drawer = std::static_pointer_cast<PdfElementWorker>(shared_from_this());
    }
    const std::weak_ptr<PdfElementWorker> weak = drawer;
    return texturedLayerRenderer(context, pdfElement_.bounds.size(), [weak] {
        const auto worker = weak.lock();
        return LayerPicture { worker ? worker->texture() : nullptr, nullptr };
    });
}

void PdfElementWorker::render(platform::gpu::PixelBuffer& pixelBuffer)
{
    if (!texture_) {
        throw PdfElementWorkerException(PdfElementWorkerError::nilTexture);
    }
    if (!drawTextureIntoPixelBuffer(*texture_, pixelBuffer)) {
        throw PdfElementWorkerException(PdfElementWorkerError::nilCIImage);
    }
}

} // namespace worker
