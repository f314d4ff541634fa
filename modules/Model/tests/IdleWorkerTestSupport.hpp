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
    std::shared_ptr<metal_globals::MetalRenderer> render(const RenderContext&) override { return nullptr; }
};

} // namespace model::testing
