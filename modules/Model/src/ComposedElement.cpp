#include <Model/ComposedElement.hpp>

#include <Model/Worker.hpp>

#include <MetalGlobals/MetalQuadBuffers.hpp>

#include <limits>

#include <Model/TextValues.hpp>

namespace model {

ComposedElement::ComposedElement(float audioLevel, std::optional<common::ChromaFilter> chromaFilter,
    std::optional<platform::geometry::EdgeInsets> cropInsets, ComposableElementWrapper element, QUuid id,
    bool isPersonSegmentationEnabled, std::int64_t layerIndex, std::shared_ptr<MaskLoadable> maskLoadable,
    std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers, std::shared_ptr<const RenderingModel> renderingModel,
    std::int64_t startTick, std::optional<ToolDocument> toolDocument, std::int64_t trimTick,
    std::shared_ptr<Worker> worker, std::shared_ptr<QuadBuffersFactory> quadBuffersFactory)
    : id(id)
    , audioLevel(audioLevel)
    , chromaFilter(std::move(chromaFilter))
    , cropInsets(cropInsets)
    , element(std::move(element))
    , isPersonSegmentationEnabled(isPersonSegmentationEnabled)
    , layerIndex(layerIndex)
    , maskLoadable(std::move(maskLoadable))
    , renderingModel(std::move(renderingModel))
    , startTick(startTick)
    , toolDocument(std::move(toolDocument))
    , trimTick(trimTick)
    , worker(std::move(worker))
    , persistentStoreId_(PersistentStoreId::make())
    , quadBuffers_(quadBuffers
              ? std::make_shared<ComposedElementQuadBuffers>(std::move(quadBuffers))
              : std::make_shared<ComposedElementQuadBuffers>(cropInsets, std::move(quadBuffersFactory)))
{
}

std::shared_ptr<metal_globals::MetalQuadBuffers> ComposedElement::quadBuffers() const
{
    return quadBuffers_->get();
}

void ComposedElement::setQuadBuffers(std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers)
{
    // Null keeps the invariant by falling back to what the crop edges give.
    quadBuffers_ = quadBuffers ? std::make_shared<ComposedElementQuadBuffers>(std::move(quadBuffers))
                               : std::make_shared<ComposedElementQuadBuffers>(cropInsets, nullptr);
}

std::int64_t ComposedElement::duration() const
{
    return renderingModel ? renderingModel->duration() : 0;
}

std::int64_t ComposedElement::endTick() const
{
    // Ticks from damaged or imported data must not overflow: the end saturates at the ends of the range.
    std::int64_t end = 0;
    if (__builtin_add_overflow(startTick, duration(), &end)) {
        return duration() > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return end;
}

namespace {

bool masksEqual(const std::shared_ptr<MaskLoadable>& a, const std::shared_ptr<MaskLoadable>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

bool renderingModelsEqual(
    const std::shared_ptr<const RenderingModel>& a, const std::shared_ptr<const RenderingModel>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return a->isEqual(*b);
}

} // namespace

bool operator==(const ComposedElement& a, const ComposedElement& b)
{
    return a.id == b.id && a.audioLevel == b.audioLevel && a.chromaFilter == b.chromaFilter
        && a.cropInsets == b.cropInsets && a.element == b.element
        && a.isPersonSegmentationEnabled == b.isPersonSegmentationEnabled && a.layerIndex == b.layerIndex
        && masksEqual(a.maskLoadable, b.maskLoadable) && a.startTick == b.startTick && a.toolDocument == b.toolDocument
        && a.trimTick == b.trimTick && renderingModelsEqual(a.renderingModel, b.renderingModel);
}

void ComposedElement::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id);
    hasher.combineAll(audioLevel, chromaFilter, cropInsets, element, isPersonSegmentationEnabled, layerIndex);
    hasher.combine(maskLoadable != nullptr);
    if (maskLoadable) {
        maskLoadable->hash(hasher);
    }
    hasher.combineAll(startTick, toolDocument, trimTick);
    if (renderingModel) {
        renderingModel->hash(hasher);
    }
}

bool operator<(const ComposedElement& a, const ComposedElement& b)
{
    return a.layerIndex < b.layerIndex || (a.layerIndex == b.layerIndex && a.startTick < b.startTick);
}

bool operator<=(const ComposedElement& a, const ComposedElement& b)
{
    return !(b < a);
}

bool operator>(const ComposedElement& a, const ComposedElement& b)
{
    return b < a;
}

bool operator>=(const ComposedElement& a, const ComposedElement& b)
{
    return !(a < b);
}

} // namespace model
