#pragma once

#include <Model/Worker.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace model::testing {

// A worker that loads nothing and renders nothing: layers only hold it. Tests add the one answer they need.
class IdleWorker : public Worker {
public:
    QUuid id() const override { return {}; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(const std::optional<QUuid>&, std::vector<ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const QTransform&,
        const std::shared_ptr<metal_globals::MetalQuadBuffers>&, const std::optional<common::ChromaFilter>&,
        const std::shared_ptr<MaskLoadable>&, const LoadableMap*, const metal_globals::RendererOptions&,
        const std::shared_ptr<platform::gpu::Texture>&, const std::shared_ptr<platform::gpu::Texture>&, double,
        float) override
    {
        return nullptr;
    }
};

} // namespace model::testing
