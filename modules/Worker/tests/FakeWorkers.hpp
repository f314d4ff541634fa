#pragma once

#include <Model/ComposedElement.hpp>
#include <Model/Composition.hpp>
#include <Model/RenderContext.hpp>
#include <Model/RenderingModel.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>

#include <MetalGlobals/MetalQuadBuffers.hpp>
#include <MetalGlobals/MetalRenderer.hpp>

#include <optional>
#include <vector>

namespace worker_test {

// A motion of fixed length that places the layer by a translation and an opacity, or gives nothing.
class FixedMotion final : public model::RenderingModel {
public:
    FixedMotion(std::int64_t duration, QTransform transform = {}, float opacity = 1, bool givesTransform = true);
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return duration_; }
    [[nodiscard]] QTransform transform(double) const override { return transform_; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override;
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    std::int64_t duration_;
    QTransform transform_;
    float opacity_;
    bool givesTransform_;
};

// A worker that records what it is asked and hands out a renderer tagged by its name (in retainedData), or none.
class RecordingWorker final : public model::Worker, public model::Seekable {
public:
    explicit RecordingWorker(std::string name, bool draws = true);

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::vector<QUuid> loadableIds() const override { return { id_ }; }
    void composedLoadables(const std::optional<QUuid>& owner, std::vector<model::ComposedLoadable>& loadables,
        double start, double end) const override;
    void addLoadables(double tick, model::LoadableMap& loadables) const override;
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;
    void seek(double position, double tolerance) override;
    platform::async::Promise<void> seekAsync(double position, double tolerance) override;

    std::string name;
    bool draws;
    std::vector<model::RenderContext> contexts;
    std::vector<std::pair<double, double>> windows;
    std::vector<double> seeks;
    std::vector<double> loadableTicks;

private:
    QUuid id_ = QUuid::createUuid();
};

// Quad buffers without GPU buffers, told apart by their insets.
std::shared_ptr<metal_globals::MetalQuadBuffers> fakeQuad(platform::geometry::EdgeInsets insets);

struct LayerSpec {
    std::shared_ptr<model::Worker> worker = nullptr;
    std::int64_t startTick = 0;
    std::int64_t duration = 100;
    std::int64_t trimTick = 0;
    std::int64_t layerIndex = 0;
    double contentLength = 0; // 0: an image, else a video of that length
    std::shared_ptr<model::MaskLoadable> mask = nullptr;
    std::optional<common::ChromaFilter> chroma = std::nullopt;
    std::shared_ptr<const model::RenderingModel> motion = nullptr;
    bool cropped = false;
};

model::ComposedElement makeLayer(const LayerSpec& spec);
model::ComposedElement makeLayer(const LayerSpec& spec, model::ComposableElementWrapper element);
model::Composition makeComposition(std::vector<model::ComposedElement> layers);

// The names of the recording workers whose renderers a frame renderer runs, in order.
std::vector<std::string> drawnNames(const std::shared_ptr<metal_globals::MetalRenderer>& renderer);

} // namespace worker_test
