#include "FakeWorkers.hpp"

#include <Model/ImageElement.hpp>
#include <Model/MaskLoadable.hpp>
#include <Model/VideoElement.hpp>

namespace worker_test {

FixedMotion::FixedMotion(std::int64_t duration, QTransform transform, float opacity, bool givesTransform)
    : duration_(duration)
    , transform_(transform)
    , opacity_(opacity)
    , givesTransform_(givesTransform)
{
}

std::optional<std::pair<QTransform, float>> FixedMotion::transformAndOpacity(double) const
{
    if (!givesTransform_) {
        return std::nullopt;
    }
    return std::pair { transform_, opacity_ };
}

RecordingWorker::RecordingWorker(std::string workerName, bool drawsSomething)
    : name(std::move(workerName))
    , draws(drawsSomething)
{
}

void RecordingWorker::composedLoadables(const std::optional<QUuid>& owner,
    std::vector<model::ComposedLoadable>& loadables, double start, double end) const
{
    const_cast<RecordingWorker*>(this)->windows.emplace_back(start, end);
    auto self = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/" + QString::fromStdString(name)));
    loadables.push_back({ static_cast<std::int64_t>(start), static_cast<std::int64_t>(end), self,
        owner.value_or(QUuid()) });
}

void RecordingWorker::addLoadables(double tick, model::LoadableMap& loadables) const
{
    const_cast<RecordingWorker*>(this)->loadableTicks.push_back(tick);
    loadables[id_] = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/" + QString::fromStdString(name)), id_);
}

std::shared_ptr<metal_globals::MetalRenderer> RecordingWorker::render(const model::RenderContext& context)
{
    contexts.push_back(context);
    if (!draws) {
        return nullptr;
    }
    auto tag = std::make_shared<const std::string>(name);
    return std::make_shared<metal_globals::MetalRenderer>(
        [](platform::gpu::RenderCommandEncoder&) {}, metal_globals::MetalRenderer::ComputeBlock {}, tag);
}

void RecordingWorker::seek(double position, double)
{
    seeks.push_back(position);
}

platform::async::Promise<void> RecordingWorker::seekAsync(double position, double)
{
    seeks.push_back(position);
    return platform::async::Promise<void>::resolved();
}

std::shared_ptr<metal_globals::MetalQuadBuffers> fakeQuad(platform::geometry::EdgeInsets insets)
{
    return std::make_shared<metal_globals::MetalQuadBuffers>(insets, nullptr, nullptr);
}

model::ComposedElement makeLayer(const LayerSpec& spec)
{
    if (spec.contentLength > 0) {
        return makeLayer(spec, model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), spec.contentLength, {}));
    }
    return makeLayer(spec, model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 16, 9)));
}

model::ComposedElement makeLayer(const LayerSpec& spec, model::ComposableElementWrapper element)
{
    auto motion = spec.motion ? spec.motion : std::make_shared<FixedMotion>(spec.duration);
    const platform::geometry::EdgeInsets insets = spec.cropped ? platform::geometry::EdgeInsets { 0.1, 0, 0.6, 1 }
                                                                : platform::geometry::EdgeInsets { 0, 0, 1, 1 };
    return model::ComposedElement(1, spec.chroma, std::nullopt, std::move(element), QUuid::createUuid(), false,
        spec.layerIndex, spec.mask, fakeQuad(insets), std::move(motion), spec.startTick, std::nullopt, spec.trimTick,
        spec.worker);
}

model::Composition makeComposition(std::vector<model::ComposedElement> layers)
{
    return model::Composition(QRectF(-512, -288, 1024, 576), std::move(layers), QUuid::createUuid());
}

std::vector<std::string> drawnNames(const std::shared_ptr<metal_globals::MetalRenderer>& renderer)
{
    std::vector<std::string> names;
    const auto retained = std::static_pointer_cast<const std::vector<std::shared_ptr<const void>>>(
        renderer->retainedData());
    if (!retained) {
        return names;
    }
    for (const auto& item : *retained) {
        // A nested frame renderer retains a list of its own; a leaf retains its name.
        names.push_back(*std::static_pointer_cast<const std::string>(item));
    }
    return names;
}

} // namespace worker_test
