#include "WorkerGpuSupport.hpp"

#include <Model/RenderingModel.hpp>

#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/async/MainQueue.hpp>

#include <stdexcept>

namespace worker_gpu_test {

namespace {

class StillMotion final : public model::RenderingModel {
public:
    StillMotion(std::int64_t duration, QTransform transform)
        : duration_(duration)
        , transform_(transform)
    {
    }
    [[nodiscard]] model::RenderingModelType type() const override { return model::RenderingModelType::keyframe; }
    [[nodiscard]] std::int64_t duration() const override { return duration_; }
    [[nodiscard]] QTransform transform(double) const override { return transform_; }
    [[nodiscard]] std::optional<std::pair<QTransform, float>> transformAndOpacity(double) const override
    {
        return std::pair { transform_, 1.0F };
    }
    [[nodiscard]] std::int64_t version() const override { return 0; }
    [[nodiscard]] bool isEqual(const model::RenderingModel& other) const override { return &other == this; }
    void hash(platform::hashing::Hasher&) const override { }

private:
    std::int64_t duration_;
    QTransform transform_;
};

} // namespace

platform::async::Promise<QImage> FakeStoredImages::loadImage(const model::ImageElement&)
{
    ++requests;
    if (refuse) {
        return platform::async::Promise<QImage>::rejected(std::runtime_error("no stored picture"));
    }
    if (!holdBack) {
        return platform::async::Promise<QImage>::resolved(image);
    }
    auto [promise, resolver] = platform::async::Promise<QImage>::pending();
    pending_.emplace(resolver);
    return promise;
}

void FakeStoredImages::release()
{
    if (pending_) {
        pending_->fulfill(image);
        pending_.reset();
    }
}

QTransform canvasToClip(int width, int height)
{
    return QTransform::fromScale(2.0 / width, -2.0 / height);
}

std::shared_ptr<const model::RenderingModel> stillMotion(std::int64_t duration, QTransform transform)
{
    return std::make_shared<StillMotion>(duration, transform);
}

model::ComposedElement loadedImageLayer(const ImageLayerSpec& spec)
{
    auto images = std::make_shared<FakeStoredImages>();
    images->image = spec.picture;
    // An empty cache folder: every load falls back to the stored picture, drawn pixel for pixel.
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), QRectF(QPointF(0, 0), spec.size));
    auto worker = worker::ImageElementWorker::create(
        QUuid::createUuid(), element, worker::WorkerServices { &emptyCache, images });
    bool loaded = false;
    worker->load(false).then([&](const model::LoadResult& result) { loaded = result.didLoad; });
    platform::async::MainQueue::runUntil([&] { return loaded; }, std::chrono::seconds(10));
    if (!loaded) {
        throw std::runtime_error("image worker did not load");
    }
    return model::ComposedElement(1, spec.chroma, spec.crop, element, QUuid::createUuid(), false, 0, spec.mask,
        nullptr, stillMotion(spec.duration, spec.motion), 0, std::nullopt, 0, worker);
}

} // namespace worker_gpu_test
