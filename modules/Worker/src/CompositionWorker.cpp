#include "Worker/CompositionWorker.hpp"

#include "Worker/ContentTick.hpp"
#include "Worker/FrameRenderer.hpp"

#include <Model/RenderContext.hpp>

#include <cmath>

namespace worker {

CompositionWorker::CompositionWorker(model::Composition composition)
    : composition_(std::move(composition))
{
}

std::vector<QUuid> CompositionWorker::loadableIds() const
{
    std::vector<QUuid> ids;
    for (const auto& layer : composition_.composedElements) {
        if (layer.worker) {
            const auto layerIds = layer.worker->loadableIds();
            ids.insert(ids.end(), layerIds.begin(), layerIds.end());
        }
    }
    return ids;
}

void CompositionWorker::composedLoadables(const std::optional<QUuid>& ownerLayerId,
    std::vector<model::ComposedLoadable>& loadables, double windowStart, double windowEnd) const
{
    for (const auto& layer : composition_.composedElements) {
        appendComposedLoadables(layer, ownerLayerId, loadables, windowStart, windowEnd);
    }
}

void CompositionWorker::addLoadables(double tick, model::LoadableMap& loadables) const
{
    for (const auto& layer : composition_.composedElements) {
        addLayerLoadables(layer, tick, loadables);
    }
}

std::shared_ptr<metal_globals::MetalRenderer> CompositionWorker::render(const model::RenderContext& context)
{
    FrameRequest request;
    request.parentTransform = context.transform;
    request.loadables = context.loadedLoadables;
    request.options = context.options;
    request.pictureTexture = context.pictureTexture;
    request.segmentationTexture = context.segmentationTexture;
    request.opacity = context.opacity;
    request.picturesAtBuildTime = context.picturesAtBuildTime;
    return makeCompositionRenderer(composition_, request, context.localTick);
}

void CompositionWorker::seek(double tick, double tolerance)
{
    seek(false, tick, tolerance);
}

void CompositionWorker::seekIncludingOutside(double tick, double tolerance)
{
    seek(true, tick, tolerance);
}

void CompositionWorker::seek(bool includingOutside, double tick, double tolerance)
{
    for (const auto& layer : composition_.composedElements) {
        auto* seekable = dynamic_cast<model::Seekable*>(layer.worker.get());
        if (!seekable) {
            continue;
        }
        if (const auto content = contentTick(layer, tick - static_cast<double>(layer.startTick))) {
            seekable->seek(*content, tolerance);
        } else if (includingOutside) {
            seekable->seek(0, tolerance);
        }
    }
}

platform::async::Promise<void> CompositionWorker::seekAsync(double tick, double tolerance)
{
    std::vector<platform::async::Promise<void>> seeks;
    for (const auto& layer : composition_.composedElements) {
        auto* seekable = dynamic_cast<model::Seekable*>(layer.worker.get());
        const auto content = contentTick(layer, tick - static_cast<double>(layer.startTick));
        seeks.push_back(seekable && content ? seekable->seekAsync(*content, tolerance)
                                            : platform::async::Promise<void>::resolved());
    }
    return platform::async::Promise<void>::all(std::move(seeks));
}

void appendComposedLoadables(const model::ComposedElement& layer, const std::optional<QUuid>& ownerLayerId,
    std::vector<model::ComposedLoadable>& loadables, double windowStart, double windowEnd)
{
    const QUuid owner = ownerLayerId.value_or(layer.id);
    const double start = windowStart + static_cast<double>(layer.startTick);
    const double end = std::min(windowEnd, start + static_cast<double>(layer.duration()));
    if (!(start < end)) {
        return;
    }
    if (layer.maskLoadable) {
        loadables.push_back({ static_cast<std::int64_t>(std::floor(start)),
            static_cast<std::int64_t>(std::ceil(end)), layer.maskLoadable, owner });
    }
    if (!layer.worker) {
        return;
    }
    const double length = elementDuration(layer.element);
    if (!(length > 0) || !(end > start + length)) {
        layer.worker->composedLoadables(owner, loadables, start, end);
        return;
    }
    for (double segmentStart = start; segmentStart < end;) {
        const double segmentEnd = std::min(end, segmentStart + length);
        layer.worker->composedLoadables(owner, loadables, segmentStart, segmentEnd);
        segmentStart = segmentEnd;
    }
}

void addLayerLoadables(const model::ComposedElement& layer, double tick, model::LoadableMap& loadables)
{
    const auto content = contentTick(layer, tick - static_cast<double>(layer.startTick));
    if (!content) {
        return;
    }
    if (layer.worker) {
        layer.worker->addLoadables(*content, loadables);
    }
    if (layer.maskLoadable) {
        loadables[layer.maskLoadable->id()] = layer.maskLoadable;
    }
}

} // namespace worker
