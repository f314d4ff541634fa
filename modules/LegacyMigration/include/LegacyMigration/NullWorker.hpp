#pragma once

#include <Model/Worker.hpp>

#include <QUuid>

#include <vector>

namespace legacy_migration {

// The worker of every converted layer: converted projects go straight into the store and are never shown from
// the conversion's own values, so it loads and draws nothing.
class NullWorker final : public model::Worker {
public:
    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(const std::optional<QUuid>& ownerLayerId, std::vector<model::ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const override;
    void addLoadables(double tick, model::LoadableMap& loadables) const override;
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;

private:
    QUuid id_ = QUuid::createUuid();
};

} // namespace legacy_migration
