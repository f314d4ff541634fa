#include "CompositionLoader/CompositionLoader.hpp"

#include "CompositionLoader/ImageLayerCaching.hpp"
#include "CompositionLoader/TextLayerCaching.hpp"

#include <Common/Progress.hpp>
#include <Common/ProgressView.hpp>

#include <QPointer>

#include <vector>

namespace composition_loader {

using platform::async::Promise;

std::string describe(CacheImagesError error)
{
    switch (error) {
    case CacheImagesError::loadCanceled:
        return "CacheImagesError.loadCanceled";
    }
    return "CacheImagesError";
}

namespace {

void collectElements(const model::Composition& composition,
    const std::map<model::ComposableElementWrapper::Kind, std::shared_ptr<ElementImageCaching>>& cachings,
    std::vector<std::pair<model::ComposableElementWrapper, std::shared_ptr<ElementImageCaching>>>& steps)
{
    for (const auto& layer : composition.composedElements) {
        if (const auto* nested = layer.element.composition()) {
            collectElements(*nested, cachings, steps);
        } else if (const auto found = cachings.find(layer.element.kind()); found != cachings.end() && found->second) {
            steps.emplace_back(layer.element, found->second);
        }
    }
}

// The overlay and its progress, alive until the load ends.
struct Overlay {
    common::Progress progress;
    QPointer<common::ProgressView> view;
};

} // namespace

CompositionLoader::CompositionLoader(
    std::map<model::ComposableElementWrapper::Kind, std::shared_ptr<ElementImageCaching>> cachings)
    : cachings_(std::move(cachings))
{
}

CompositionLoader CompositionLoader::standard(const worker::WorkerServices& services)
{
    using Kind = model::ComposableElementWrapper::Kind;
    return CompositionLoader({ { Kind::imageElement, std::make_shared<ImageLayerCaching>(services) },
        { Kind::textElement, std::make_shared<TextLayerCaching>(services) } });
}

Promise<void> CompositionLoader::load(
    const model::CompositionDocument& document, QWidget& view, std::shared_ptr<common::Canceler> canceler)
{
    auto steps = std::make_shared<
        std::vector<std::pair<model::ComposableElementWrapper, std::shared_ptr<ElementImageCaching>>>>();
    collectElements(document.composition, cachings_, *steps);

    auto overlay = std::make_shared<Overlay>();
    overlay->progress.setTotalUnitCount(static_cast<std::int64_t>(steps->size()));
    overlay->view = new common::ProgressView(openingProjectTitle, overlay->progress, &view); // owned by `view`
    overlay->view->setGeometry(view.rect());
    overlay->view->show();
    overlay->view->raise();

    // One step after the other, each checking the canceler first.
    Promise<void> chain = Promise<void>::resolved();
    for (std::size_t index = 0; index < steps->size(); ++index) {
        chain = chain.then([steps, index, canceler, overlay] {
            if (canceler && canceler->canceled()) {
                throw CacheImagesException(CacheImagesError::loadCanceled);
            }
            const auto& [element, caching] = (*steps)[index];
            return caching->cacheImage(element).then(
                [overlay, index] { overlay->progress.setCompletedUnitCount(static_cast<std::int64_t>(index + 1)); });
        });
    }
    return chain.finally([overlay] {
        // Runs from the main queue, never inside the overlay's own event handling: deleting now is safe.
        delete overlay->view.data();
    });
}

} // namespace composition_loader
