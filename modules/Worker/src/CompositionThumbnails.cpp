// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/CompositionThumbnails.hpp>

#include <Worker/CompositionElement.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/ThumbnailFit.hpp>

#include <Common/Constants.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace worker {

namespace {

using platform::async::Promise;

double tickOf(std::int64_t index) { return static_cast<double>(index) * common::Constants::ticksPerThumbnail; }

std::int64_t wholeSeconds(double duration)
{
    return static_cast<std::int64_t>(std::trunc(duration / common::Constants::ticksPerThumbnail));
}

std::vector<std::int64_t> upTo(std::int64_t last)
{
    std::vector<std::int64_t> indices;
    for (std::int64_t index = 0; index <= last; ++index) {
        indices.push_back(index);
    }
    return indices;
}

} // namespace

CompositionThumbnails::CompositionThumbnails(model::Composition composition)
    : composition_(std::make_shared<const model::Composition>(std::move(composition)))
{
}

std::int64_t CompositionThumbnails::thumbnailCount() const
{
    return std::max<std::int64_t>(1, wholeSeconds(composition_->duration));
}

Promise<std::shared_ptr<const model::LoadableMap>> CompositionThumbnails::loadedLoadables(
    const std::vector<std::int64_t>& indices) const
{
    const CompositionWorker gatherer(*composition_);
    model::LoadableMap gathered;
    for (const std::int64_t index : indices) {
        gatherer.addLoadables(tickOf(index), gathered);
    }
    std::vector<Promise<std::shared_ptr<model::Loadable>>> loads;
    loads.reserve(gathered.size());
    for (const auto& entry : gathered) {
        loads.push_back(entry.second->loadedCopy());
    }
    return Promise<std::shared_ptr<model::Loadable>>::all(std::move(loads))
        .then([](const std::vector<std::shared_ptr<model::Loadable>>& copies) {
            auto loaded = std::make_shared<model::LoadableMap>();
            for (const auto& copy : copies) {
                (*loaded)[copy->id()] = copy;
            }
            return std::shared_ptr<const model::LoadableMap>(std::move(loaded));
        });
}

CompositionThumbnails::Strip CompositionThumbnails::render(
    const std::vector<std::int64_t>& indices, const QSizeF& size, const model::LoadableMap& loaded) const
{
    Strip pictures;
    const SweptRect bounds = compositionBounds(*composition_);
    const auto fit = bounds ? thumbnailFit(*bounds, size) : std::nullopt;
    if (!fit) {
        // Nothing ever shows: there is no picture to make.
        return pictures;
    }
    FrameRequest request;
    request.parentTransform = fit->transform;
    request.loadables = &loaded;
    for (const std::int64_t index : indices) {
        try {
            QImage image = metal_globals::OffscreenRenderer::renderImage(
                fit->width, fit->height, makeCompositionRenderer(*composition_, request, tickOf(index)));
            pictures.emplace_back(index, std::move(image));
        } catch (const std::exception&) {
            // This second has no picture; the others still come.
        }
    }
    return pictures;
}

Promise<std::map<std::int64_t, QImage>> CompositionThumbnails::thumbnails(
    const std::vector<std::int64_t>& indices, const QSizeF& size) const
{
    const std::int64_t count = thumbnailCount();
    const std::set<std::int64_t> unique(indices.begin(), indices.end());
    std::vector<std::int64_t> wanted;
    std::copy_if(unique.begin(), unique.end(), std::back_inserter(wanted),
        [count](std::int64_t index) { return index >= 0 && index < count; });
    if (wanted.empty()) {
        return Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    const auto self = std::make_shared<const CompositionThumbnails>(*this);
    return loadedLoadables(wanted).then([self, wanted, size](const std::shared_ptr<const model::LoadableMap>& loaded) {
        std::map<std::int64_t, QImage> images;
        for (auto& [index, image] : self->render(wanted, size, *loaded)) {
            images.emplace(index, std::move(image));
        }
        return images;
    });
}

platform::reactive::Observable<std::pair<QImage, std::int64_t>> CompositionThumbnails::strip(
    std::int64_t count, const QSizeF& size) const
{
    const std::vector<std::int64_t> indices = upTo(count - 1);
    const auto loaded = loadedLoadables(indices);
    const auto self = std::make_shared<const CompositionThumbnails>(*this);
    using Element = std::pair<QImage, std::int64_t>;
    return platform::reactive::Observable<Element>::create([self, loaded, indices, size](
                                                                platform::reactive::Observer<Element> observer) {
        loaded
            .then([self, indices, size, observer](const std::shared_ptr<const model::LoadableMap>& loadables) {
                for (auto& [index, image] : self->render(indices, size, *loadables)) {
                    platform::async::mainQueue().async(
                        [observer, element = Element(std::move(image), index)] { observer.onNext(element); });
                }
                platform::async::mainQueue().async([observer] { observer.onCompleted(); });
            })
            .catchError([observer](std::exception_ptr error) { observer.onError(error); });
        // Work under way runs to its end.
        return platform::reactive::Disposable();
    });
}

platform::reactive::Observable<model::IndexedThumbnail> CompositionThumbnails::thumbnails(const QSizeF& size) const
{
    return strip(thumbnailCount(), size).map([](const std::pair<QImage, std::int64_t>& element) {
        return model::IndexedThumbnail { element.second, element.first };
    });
}

platform::reactive::Observable<std::pair<QImage, std::int64_t>> CompositionThumbnails::thumbnailImages(
    const QSizeF& size) const
{
    return strip(wholeSeconds(composition_->duration) + 1, size);
}

} // namespace worker
