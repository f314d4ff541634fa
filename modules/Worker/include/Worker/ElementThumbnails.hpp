#pragma once

#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Model/ComposableElementWrapper.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/TextElement.hpp>
#include <Model/ThumbnailProvider.hpp>

#include <platform/async/Promise.hpp>

#include <QImage>

#include <memory>

namespace worker {

// The store's renditions of stored pictures reduced to thumbnail size. Called on the main queue only.
class StoredThumbnailSource {
public:
    virtual ~StoredThumbnailSource() = default;
    // Rejected when the picture cannot be found or read.
    [[nodiscard]] virtual platform::async::Promise<QImage> imageThumbnail(const model::ImageElement& element) = 0;
    // Throws the store's error when the document or the page cannot be had.
    [[nodiscard]] virtual QImage pdfPageThumbnail(const model::PDFElement& element, int pageIndex) = 0;
};

// Where element thumbnails come from; a missing source fails the kinds that need it.
struct ThumbnailServices {
    std::shared_ptr<StoredThumbnailSource> renditions;
    std::shared_ptr<StoredDrawingSource> drawings;
    std::shared_ptr<StoredVideoSource> videos;
    // Makes the temporary workers that texts are drawn with.
    std::shared_ptr<const codable::ElementKindDispatch> dispatch;

    // The installed store's sources with the standard dispatch.
    [[nodiscard]] static ThumbnailServices standard();
};

// The thumbnails of an element of any kind: the camera's placeholder, a drawing sequence's drawings, an image's
// rendition and that of a PDF's starting page, a text drawn offscreen, a video's frames, a composition's strip.
[[nodiscard]] std::shared_ptr<const model::ThumbnailProvider> thumbnailProvider(
    const model::ComposableElementWrapper& element, const ThumbnailServices& services);

// The element drawn offscreen by a temporary worker of its kind, framed by its bounds at the thumbnail fit: the
// worker's loadables are loaded, then it renders at tick 0. Rejected by a failed load, by a worker that gives
// nothing to draw (TextElementThumbnailProviderException(nilRenderer)) or by the offscreen renderer.
[[nodiscard]] platform::async::Promise<QImage> renderElementThumbnail(
    const model::ComposableElementWrapper& element, const QSizeF& size, const codable::ElementKindDispatch& dispatch);

} // namespace worker
