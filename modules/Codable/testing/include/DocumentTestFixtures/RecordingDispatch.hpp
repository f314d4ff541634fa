#pragma once

#include <Codable/ElementKindDispatch.hpp>

#include <Model/ComposableElementWrapper.hpp>
#include <Model/Worker.hpp>

#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace document_test_fixtures {

// A worker that only remembers what it was made for and its person-segmentation switch.
class RecordingWorker : public model::Worker {
public:
    explicit RecordingWorker(model::ComposableElementWrapper::Kind kind);

    model::ComposableElementWrapper::Kind kind;
    std::optional<bool> personSegmentation;

    [[nodiscard]] QUuid id() const override;
    [[nodiscard]] std::vector<QUuid> loadableIds() const override;
    void composedLoadables(const std::optional<QUuid>& ownerLayerId, std::vector<model::ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const override;
    void addLoadables(double tick, model::LoadableMap& loadables) const override;
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;

private:
    QUuid id_;
};

// Makes recording workers and counts them; like the real camera and video workers, only those two take the switch.
class RecordingDispatch : public codable::ElementKindDispatch {
public:
    [[nodiscard]] std::shared_ptr<model::Worker> makeWorker(
        const model::ComposableElementWrapper& element) const override;
    void setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const override;

    mutable int madeCount = 0;
};

} // namespace document_test_fixtures
