#include "Worker/FrameRenderer.hpp"

#include "Worker/ContentTick.hpp"

#include <Model/RenderContext.hpp>
#include <Model/Worker.hpp>

#include <cmath>
#include <functional>

namespace worker {

using metal_globals::MetalRenderer;
using metal_globals::RendererOptions;

namespace {

std::shared_ptr<model::MaskLoadable> maskFor(const model::ComposedElement& layer, const FrameRequest& request)
{
    if (request.options.contains(RendererOptions::noMask) || !layer.maskLoadable) {
        return nullptr;
    }
    if (request.loadables && !request.loadables->empty()) {
        const auto found = request.loadables->find(layer.maskLoadable->id());
        if (found != request.loadables->end()) {
            // MaskLoadable is final: a successful cast means the class is exactly MaskLoadable.
            if (auto loaded = std::dynamic_pointer_cast<model::MaskLoadable>(found->second)) {
                return loaded;
            }
        }
    }
    return layer.maskLoadable;
}

std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffersFor(
    const model::ComposedElement& layer, const FrameRequest& request)
{
    if (request.options.contains(RendererOptions::noCrop)) {
        const auto& factory = request.quads ? request.quads : model::QuadBuffersFactory::gpu();
        return factory->defaultQuadBuffers();
    }
    return layer.quadBuffers();
}

bool containsCamera(const model::Composition& composition, const std::function<bool(const model::ComposedElement&)>& hit)
{
    for (const auto& layer : composition.composedElements) {
        if (layer.element.isCameraElement() && hit(layer)) {
            return true;
        }
        if (const auto* nested = layer.element.composition(); nested && containsCamera(*nested, hit)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<MetalRenderer> makeLayerRenderer(
    const model::ComposedElement& layer, const FrameRequest& request, double localTick)
{
    const auto content = contentTick(layer, localTick);
    if (!content || !layer.worker || !layer.renderingModel) {
        return nullptr;
    }
    const auto motion = layer.renderingModel->transformAndOpacity(localTick);
    if (!motion) {
        return nullptr;
    }
    model::RenderContext context;
    // The motion acts first, then the parent.
    context.transform = motion->first * request.parentTransform;
    if (!request.options.contains(RendererOptions::noChroma)) {
        context.chromaFilter = layer.chromaFilter;
    }
    context.quadBuffers = quadBuffersFor(layer, request);
    context.opacity = motion->second * request.opacity;
    context.maskLoadable = maskFor(layer, request);
    context.loadedLoadables = request.loadables;
    context.options = request.options;
    context.pictureTexture = request.pictureTexture;
    context.segmentationTexture = request.segmentationTexture;
    context.localTick = *content;
    context.picturesAtBuildTime = request.picturesAtBuildTime;
    return layer.worker->render(context);
}

std::shared_ptr<MetalRenderer> makeCompositionRenderer(
    const model::Composition& composition, const FrameRequest& request, double tick)
{
    if (!(request.opacity > 0) || composition.composedElements.empty()) {
        return MetalRenderer::empty();
    }
    std::vector<std::shared_ptr<MetalRenderer>> renderers;
    renderers.reserve(composition.composedElements.size());
    for (const auto& layer : composition.composedElements) {
        if (auto renderer = makeLayerRenderer(layer, request, tick - static_cast<double>(layer.startTick))) {
            renderers.push_back(std::move(renderer));
        }
    }
    return combinedRenderer(std::move(renderers));
}

std::shared_ptr<MetalRenderer> combinedRenderer(std::vector<std::shared_ptr<MetalRenderer>> renderers)
{
    auto children = std::make_shared<const std::vector<std::shared_ptr<MetalRenderer>>>(std::move(renderers));
    auto retained = std::make_shared<std::vector<std::shared_ptr<const void>>>();
    for (const auto& child : *children) {
        if (child->retainedData()) {
            retained->push_back(child->retainedData());
        }
    }
    MetalRenderer::RenderBlock render = [children](platform::gpu::RenderCommandEncoder& encoder) {
        for (const auto& child : *children) {
            child->renderBlock()(encoder);
        }
    };
    MetalRenderer::ComputeBlock compute = [children](platform::gpu::CommandBuffer& commandBuffer) {
        for (const auto& child : *children) {
            if (child->computeBlock()) {
                child->computeBlock()(commandBuffer);
            }
        }
    };
    std::shared_ptr<const void> retainedData;
    if (!retained->empty()) {
        retainedData = std::move(retained);
    }
    return std::make_shared<MetalRenderer>(std::move(render), std::move(compute), std::move(retainedData));
}

std::vector<model::ComposedElement> composedElementsAtTick(const model::Composition& composition, std::int64_t tick)
{
    std::vector<model::ComposedElement> present;
    for (const auto& layer : composition.composedElements) {
        std::int64_t local = 0;
        if (__builtin_sub_overflow(tick, layer.startTick, &local)) {
            continue;
        }
        if (local >= 0 && local <= layer.duration()) {
            present.push_back(layer);
        }
    }
    return present;
}

bool containsCameraElement(const model::Composition& composition)
{
    return containsCamera(composition, [](const model::ComposedElement&) { return true; });
}

bool containsPersonSegmentedCamera(const model::Composition& composition)
{
    return containsCamera(
        composition, [](const model::ComposedElement& layer) { return layer.isPersonSegmentationEnabled; });
}

} // namespace worker
