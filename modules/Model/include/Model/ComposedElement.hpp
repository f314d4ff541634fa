#pragma once

#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposedElementQuadBuffers.hpp>
#include <Model/LayerToolDocuments.hpp>
#include <Model/MaskLoadable.hpp>
#include <Model/PersistentStoreId.hpp>
#include <Model/RenderingModel.hpp>

#include <Common/ChromaFilter.hpp>

#include <platform/geometry/EdgeInsets.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace metal_globals {
class MetalQuadBuffers;
}

namespace model {

class Worker;

// One layer of a composition: the element it shows, on which row and from which tick, how much of the element's
// own timeline it skips, how it moves, and how it is keyed, cropped and masked. Copies share the four reference
// fields (store identifier, mask, quad buffers, worker); those never take part in equality or hashing.
class ComposedElement {
public:
    // `quadBuffers` null: the layer's buffers follow its crop edges (see ComposedElementQuadBuffers), made on first
    // use through `quadBuffersFactory` (null: the GPU state's).
    ComposedElement(float audioLevel, std::optional<common::ChromaFilter> chromaFilter,
        std::optional<platform::geometry::EdgeInsets> cropInsets, ComposableElementWrapper element, QUuid id,
        bool isPersonSegmentationEnabled, std::int64_t layerIndex, std::shared_ptr<MaskLoadable> maskLoadable,
        std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers,
        std::shared_ptr<const RenderingModel> renderingModel, std::int64_t startTick,
        std::optional<ToolDocument> toolDocument, std::int64_t trimTick, std::shared_ptr<Worker> worker,
        std::shared_ptr<QuadBuffersFactory> quadBuffersFactory = nullptr);

    QUuid id;
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }
    // Volume of the layer's sound in the composition's mix.
    float audioLevel;
    // Absent: the layer is not keyed.
    std::optional<common::ChromaFilter> chromaFilter;
    // Crop edges in unit texture coordinates, (0, 0, 1, 1) the whole; absent: uncropped.
    std::optional<platform::geometry::EdgeInsets> cropInsets;
    ComposableElementWrapper element;
    bool isPersonSegmentationEnabled;
    // The layer row; first key of the layer order.
    std::int64_t layerIndex;
    // Null: unmasked.
    std::shared_ptr<MaskLoadable> maskLoadable;
    // The layer's motion; its duration is the layer's length.
    std::shared_ptr<const RenderingModel> renderingModel;
    // Composition tick at which the layer begins.
    std::int64_t startTick;
    std::optional<ToolDocument> toolDocument;
    // Ticks of the element's own timeline skipped at the layer's start.
    std::int64_t trimTick;
    // Loads and renders the element; for a nested composition, the composition's own worker.
    std::shared_ptr<Worker> worker;

    // The vertex buffers of the layer's quad, matching its crop; never null (made on first use).
    [[nodiscard]] std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers() const;
    void setQuadBuffers(std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers);

    // The rendering model's duration, in ticks.
    [[nodiscard]] std::int64_t duration() const;
    // startTick + duration (saturating at the 64-bit range): the layer occupies [startTick, endTick).
    [[nodiscard]] std::int64_t endTick() const;

    friend bool operator==(const ComposedElement& a, const ComposedElement& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
    std::shared_ptr<ComposedElementQuadBuffers> quadBuffers_;
};

// Layer order: by layerIndex, then startTick. Layers equal in both are neither less nor greater, whatever their
// other fields, so the order is not tied to equality.
bool operator<(const ComposedElement& a, const ComposedElement& b);
bool operator<=(const ComposedElement& a, const ComposedElement& b);
bool operator>(const ComposedElement& a, const ComposedElement& b);
bool operator>=(const ComposedElement& a, const ComposedElement& b);

} // namespace model
