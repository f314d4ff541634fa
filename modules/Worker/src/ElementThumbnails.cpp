// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/ElementThumbnails.hpp>

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/CompositionThumbnails.hpp>
#include <Worker/DrawingSequenceThumbnails.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/SinglePictureThumbnails.hpp>
#include <Worker/ThumbnailErrors.hpp>
#include <Worker/ThumbnailFit.hpp>
#include <Worker/VideoThumbnails.hpp>

#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Model/CameraElementThumbnails.hpp>
#include <Model/RenderContext.hpp>
#include <Model/Worker.hpp>

#include <stdexcept>

namespace worker {

namespace {

using platform::async::Promise;

template <typename Error> Promise<QImage> failed(Error error)
{
    return Promise<QImage>::rejected(std::make_exception_ptr(error));
}

std::runtime_error unavailable(const char* what)
{
    return std::runtime_error(std::string("no source for ") + what);
}

SinglePictureThumbnails::MakePicture imagePicture(
    const model::ImageElement& image, std::shared_ptr<StoredThumbnailSource> renditions)
{
    return [image, renditions](const QSizeF&) {
        return renditions ? renditions->imageThumbnail(image) : failed(unavailable("image thumbnails"));
    };
}

SinglePictureThumbnails::MakePicture pdfPicture(
    const model::PDFElement& pdf, std::shared_ptr<StoredThumbnailSource> renditions)
{
    return [pdf, renditions](const QSizeF&) {
        if (!renditions) {
            return failed(unavailable("PDF thumbnails"));
        }
        auto [picture, resolver] = Promise<QImage>::pending();
        platform::async::mainQueue().async([pdf, renditions, resolver = resolver] {
            try {
                resolver.fulfill(renditions->pdfPageThumbnail(pdf, static_cast<int>(startingPage(pdf))));
            } catch (...) {
                resolver.reject(std::current_exception());
            }
        });
        return picture;
    };
}

SinglePictureThumbnails::MakePicture textPicture(
    const model::TextElement& text, std::shared_ptr<const codable::ElementKindDispatch> dispatch)
{
    return [text, dispatch](const QSizeF& size) {
        return dispatch ? renderElementThumbnail(text, size, *dispatch) : failed(unavailable("text thumbnails"));
    };
}

} // namespace

ThumbnailServices ThumbnailServices::standard()
{
    const StoredSources& installed = installedStoredSources();
    return { installed.thumbnails, installed.drawings, installed.videos, WorkerDispatch::shared() };
}

std::shared_ptr<const model::ThumbnailProvider> thumbnailProvider(
    const model::ComposableElementWrapper& element, const ThumbnailServices& services)
{
    return element.visit([&](const auto& payload) -> std::shared_ptr<const model::ThumbnailProvider> {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, model::CameraElement>) {
            return std::make_shared<const model::CameraElementThumbnails>(payload);
        } else if constexpr (std::is_same_v<Payload, model::Composition>) {
            return std::make_shared<const CompositionThumbnails>(payload);
        } else if constexpr (std::is_same_v<Payload, model::DrawingSequence>) {
            return std::make_shared<const DrawingSequenceThumbnails>(payload, services.drawings);
        } else if constexpr (std::is_same_v<Payload, model::ImageElement>) {
            return std::make_shared<const SinglePictureThumbnails>(
                payload.id(), imagePicture(payload, services.renditions));
        } else if constexpr (std::is_same_v<Payload, model::PDFElement>) {
            return std::make_shared<const SinglePictureThumbnails>(
                payload.id(), pdfPicture(payload, services.renditions));
        } else if constexpr (std::is_same_v<Payload, model::TextElement>) {
            return std::make_shared<const SinglePictureThumbnails>(
                payload.id(), textPicture(payload, services.dispatch));
        } else {
            return std::make_shared<const VideoThumbnails>(payload, services.videos);
        }
    });
}

Promise<QImage> renderElementThumbnail(
    const model::ComposableElementWrapper& element, const QSizeF& size, const codable::ElementKindDispatch& dispatch)
{
    const SweptRect bounds = elementBounds(element);
    const auto fit = bounds ? thumbnailFit(*bounds, size) : std::nullopt;
    if (!fit) {
        return failed(metal_globals::OffscreenRendererException(
            metal_globals::OffscreenRendererError::prepareOffscreenRendererFailed));
    }
    std::shared_ptr<model::Worker> worker;
    try {
        worker = dispatch.makeWorker(element);
    } catch (...) {
        return Promise<QImage>::rejected(std::current_exception());
    }
    model::LoadableMap needed;
    worker->addLoadables(0, needed);
    std::vector<Promise<std::shared_ptr<model::Loadable>>> loads;
    for (const auto& entry : needed) {
        loads.push_back(entry.second->loadedCopy());
    }
    // The temporary worker lives until the picture is drawn.
    return Promise<std::shared_ptr<model::Loadable>>::all(std::move(loads))
        .then([worker, fit = *fit](const std::vector<std::shared_ptr<model::Loadable>>& copies) {
            model::LoadableMap loaded;
            for (const auto& copy : copies) {
                loaded[copy->id()] = copy;
            }
            model::RenderContext context;
            context.transform = fit.transform;
            context.loadedLoadables = &loaded;
            context.opacity = 1;
            const auto renderer = worker->render(context);
            if (!renderer) {
                throw TextElementThumbnailProviderException(TextElementThumbnailProviderError::nilRenderer);
            }
            return metal_globals::OffscreenRenderer::renderImage(fit.width, fit.height, renderer);
        });
}

} // namespace worker
