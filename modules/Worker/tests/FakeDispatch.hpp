#pragma once

#include "FakeWorkers.hpp"

#include <Worker/CompositionWorker.hpp>
#include <Worker/PersonSegmentationProvider.hpp>

#include <Codable/ElementKindDispatch.hpp>

namespace worker_test {

// A recording worker with the person-segmentation switch, as camera and video workers have.
class SegmentingWorker final : public model::Worker, public worker::PersonSegmentationProvider {
public:
    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::vector<QUuid> loadableIds() const override { return { id_ }; }
    void composedLoadables(const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override { }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override { return nullptr; }
    [[nodiscard]] bool isPersonSegmentationEnabled() const override { return enabled; }
    void setPersonSegmentationEnabled(bool on) override { enabled = on; }

    bool enabled = false;

private:
    QUuid id_ = QUuid::createUuid();
};

// Makes workers without a GPU: a composition's own worker, a segmenting worker for videos and the camera, a
// recording worker for the rest. Counts what it made.
class FakeDispatch final : public codable::ElementKindDispatch {
public:
    [[nodiscard]] std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper& element) const override
    {
        ++made;
        if (const auto* composition = element.composition()) {
            return std::make_shared<worker::CompositionWorker>(*composition);
        }
        if (element.isVideoElement() || element.isCameraElement()) {
            return std::make_shared<SegmentingWorker>();
        }
        return std::make_shared<RecordingWorker>("made");
    }
    void setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const override
    {
        if (auto* provider = dynamic_cast<worker::PersonSegmentationProvider*>(&worker)) {
            provider->setPersonSegmentationEnabled(enabled);
        }
    }

    mutable int made = 0;
};

} // namespace worker_test
