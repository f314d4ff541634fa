#pragma once

#include <platform/geometry/EdgeInsets.hpp>

#include <memory>
#include <mutex>
#include <optional>

namespace metal_globals {
class MetalQuadBuffers;
}

namespace model {

// Where a layer's quad buffers come from: the shared uncropped quad, and quads cut to crop edges.
class QuadBuffersFactory {
public:
    virtual ~QuadBuffersFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<metal_globals::MetalQuadBuffers> defaultQuadBuffers() = 0;
    // Nothing when the buffers cannot be made.
    [[nodiscard]] virtual std::shared_ptr<metal_globals::MetalQuadBuffers> makeQuadBuffers(
        const platform::geometry::EdgeInsets& insets)
        = 0;

    // The shared GPU state's device and default quad. Touches the GPU only when buffers are first asked for.
    [[nodiscard]] static std::shared_ptr<QuadBuffersFactory> gpu();
};

// The quad buffers of one layer, shared by the copies of the layer. They are made on first use rather than with the
// layer, so that layers can be built, compared and stored without a GPU context:
// - buffers given to the layer are kept as they are;
// - without crop edges the layer takes the factory's shared default quad;
// - with crop edges (even the whole (0, 0, 1, 1)) it gets buffers of its own, or the default quad when those
//   cannot be made.
class ComposedElementQuadBuffers {
public:
    explicit ComposedElementQuadBuffers(std::shared_ptr<metal_globals::MetalQuadBuffers> given);
    ComposedElementQuadBuffers(
        std::optional<platform::geometry::EdgeInsets> cropInsets, std::shared_ptr<QuadBuffersFactory> factory);

    // Resolves once; every later call returns the same object. Safe to call from several threads.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalQuadBuffers> get() const;
    [[nodiscard]] bool isResolved() const;

private:
    std::optional<platform::geometry::EdgeInsets> cropInsets_;
    std::shared_ptr<QuadBuffersFactory> factory_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<metal_globals::MetalQuadBuffers> buffers_;
};

} // namespace model
