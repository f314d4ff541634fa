#pragma once

#include <Model/Composition.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>

#include <memory>

namespace worker {

// A composition as the worker of a project and of a nested-composition layer: it renders through the frame
// renderer, schedules its layers' loadables (looped content by segments, masks by the layers themselves) and
// seeks its seekable layers. Holds a copy of the composition; the layers' workers are shared with it.
class CompositionWorker final : public model::Worker, public model::Seekable {
public:
    explicit CompositionWorker(model::Composition composition);

    [[nodiscard]] const model::Composition& composition() const { return composition_; }

    [[nodiscard]] QUuid id() const override { return composition_.id(); }

    // Every layer worker's ids in layer order; masks are not listed.
    [[nodiscard]] std::vector<QUuid> loadableIds() const override;
    // Appends each layer's schedule; a given id attributes every entry to that (outer) layer.
    void composedLoadables(const std::optional<QUuid>& ownerLayerId, std::vector<model::ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const override;
    // The loadables of the layers present at a composition tick, with their masks.
    void addLoadables(double tick, model::LoadableMap& loadables) const override;

    // The frame of the composition at the context's tick, under the context's transform, opacity, options and
    // loadables; a layer's quad, key and mask are not applied to a nested composition.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;

    // Moves the seekable layers present at the tick to their content tick; the others stay where they are.
    void seek(double tick, double tolerance) override;
    // The same, also moving the seekable layers outside the tick to their start.
    void seekIncludingOutside(double tick, double tolerance);
    // Fulfilled when the seek of every present seekable layer has finished; rejected by the first failure.
    platform::async::Promise<void> seekAsync(double tick, double tolerance) override;

private:
    void seek(bool includingOutside, double tick, double tolerance);

    model::Composition composition_;
};

// One layer's schedule within [windowStart, windowEnd): its mask, and its worker's loadables over the layer's
// span, cut into segments of the content's length where the content loops.
void appendComposedLoadables(const model::ComposedElement& layer, const std::optional<QUuid>& ownerLayerId,
    std::vector<model::ComposedLoadable>& loadables, double windowStart, double windowEnd);

// One layer's loadables at a composition tick (nothing when it is not present), its mask included.
void addLayerLoadables(const model::ComposedElement& layer, double tick, model::LoadableMap& loadables);

} // namespace worker
