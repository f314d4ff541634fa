#pragma once

#include <Worker/ElementWorker.hpp>
#include <Worker/StoredSources.hpp>

#include <Model/PDFElement.hpp>
#include <Model/PixelBufferRenderable.hpp>

#include <platform/errors/CodedException.hpp>

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gpu {
class Texture;
}

namespace worker {

enum class PdfElementWorkerError { nilCGImage, nilCIImage, nilSelf, nilTexture };

std::string describe(PdfElementWorkerError error);

using PdfElementWorkerException = platform::errors::CodedException<PdfElementWorkerError>;

// Makes a texture of a page picture; throws (or gives none) when the GPU cannot take it at that size.
using PageTextureLoader = std::function<std::shared_ptr<platform::gpu::Texture>(const QImage&)>;

// The longest side, in points, of a page picture drawn again after the GPU refused it at its own size.
inline constexpr double largestRetriedPageSide = 4096;

// Page ticks closer than this to a recorded page turn are replaced by it.
inline constexpr std::int64_t pageTurnMergeTicks = 15;

// The page shown at a tick: that of the last entry whose tick is at most the tick; 0 before any entry.
[[nodiscard]] std::int64_t pageAtTick(const std::optional<std::vector<model::PDFPageTick>>& pageTicks,
    std::int64_t tick);

// The page a PDF layer shows from its start, as its page ticks store it; page 0 when they name no page of the
// document. Every reader of a PDF layer's page (the worker, the strip's thumbnail) starts from it.
[[nodiscard]] std::int64_t startingPage(const model::PDFElement& element);

// The page ticks after recording a turn to `newPage` at `tick`: entries within the merge window of the tick are
// dropped, the turn is added unless the page there is already `newPage`, and entries repeating the page before
// them (page 0 before the first) are dropped. None when nothing remains.
[[nodiscard]] std::optional<std::vector<model::PDFPageTick>> pageTicksTurning(
    const std::optional<std::vector<model::PDFPageTick>>& pageTicks, std::int64_t tick, std::int64_t newPage);

// The worker of a PDF layer: one page at a time, rendered by the store into a texture that the layer draws like
// a picture. It starts at the element's starting page; while loaded, every page change renders the new page at
// once; page ticks recorded in the element turn the pages by the layer's tick.
class PdfElementWorker final : public ElementWorker, public model::PixelBufferRenderable {
public:
    // `pages` must be given; a null `textureLoader` makes textures on the shared device.
    static std::shared_ptr<PdfElementWorker> create(QUuid id, model::PDFElement element,
        std::shared_ptr<StoredPdfPageSource> pages, PageTextureLoader textureLoader = {});
    PdfElementWorker(QUuid id, model::PDFElement element, std::shared_ptr<StoredPdfPageSource> pages,
        PageTextureLoader textureLoader);

    [[nodiscard]] const model::PDFElement& pdfElement() const { return pdfElement_; }
    [[nodiscard]] std::int64_t pageIndex() const { return pageIndex_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Texture>& texture() const { return texture_; }

    // Always the full page, whatever resolution is asked for; the store is reached on the main queue. Rejected
    // with nilSelf when the worker is gone, with the store's error, or with the texture's.
    platform::async::Promise<model::LoadResult> load(bool lowResolution) override;
    // The current page, waiting for the store on the main queue when called from another thread; throws the
    // store's or the texture's error and keeps the texture.
    void loadSync() override;
    // Drops the texture; the page stays.
    void unload() override;
    // The worker itself when loaded; otherwise a new worker at the starting page, loaded.
    platform::async::Promise<std::shared_ptr<model::Loadable>> loadedCopy() override;

    // Moves to the page of the page ticks at the tick first (when the element has page ticks after tick 0),
    // then draws the texture of the worker found under this id in the context's loadables, or its own.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;
    // The page scaled to fill the buffer, upright; throws nilTexture without a page.
    void render(platform::gpu::PixelBuffer& pixelBuffer) override;

    // Renders the current page again while loaded; a failure keeps the previous page's texture.
    void renderPage();
    void nextPage();
    void previousPage();
    // Ignored when negative, equal to the current page or not below the page count.
    void setPageIndex(std::int64_t pageIndex);
    [[nodiscard]] bool hasNextPage() const { return pageIndex_ < pdfElement_.pageCount - 1; }
    [[nodiscard]] bool hasPreviousPage() const { return pageIndex_ > 0; }
    // True when the element has page ticks whose last one lies after tick 0.
    [[nodiscard]] bool hasPageTicks() const;
    // Moves to the page of the page ticks at the tick (page 0 without page ticks).
    void updatePageIndex(std::int64_t tick);
    // Records a turn forward or back from the page shown at the tick, shows the new page and returns the element
    // with its new page ticks; none, changing nothing, when the turn would leave the document.
    std::optional<model::PDFElement> turningPage(std::int64_t tick, bool forward);

private:
    // The texture of a page picture; when the GPU refuses it, once more at most 4096 points on the longer side.
    std::shared_ptr<platform::gpu::Texture> makeTexture(const QImage& page, bool isRetry) const;
    // The page's picture from the store and its texture, on the main queue.
    std::shared_ptr<platform::gpu::Texture> renderedPage(std::int64_t pageIndex) const;
    void showPage(std::int64_t pageIndex);

    model::PDFElement pdfElement_;
    std::shared_ptr<StoredPdfPageSource> pages_;
    PageTextureLoader textureLoader_;
    std::int64_t pageIndex_ = 0;
    std::shared_ptr<platform::gpu::Texture> texture_;
};

} // namespace worker
