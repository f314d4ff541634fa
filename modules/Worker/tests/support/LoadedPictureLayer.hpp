#pragma once

#include <Worker/ImageElementWorker.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/ComposedElement.hpp>

#include <platform/async/MainQueue.hpp>

#include <QImage>
#include <QRectF>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

namespace worker::testing {

// Serves one picture for every image element.
class PictureSource final : public StoredImageSource {
public:
    explicit PictureSource(QImage picture)
        : picture_(std::move(picture))
    {
    }
    platform::async::Promise<QImage> loadImage(const model::ImageElement&) override
    {
        return platform::async::Promise<QImage>::resolved(picture_);
    }

private:
    QImage picture_;
};

// An image layer over `bounds` moved by `motion`, its worker loaded with `picture` pixel for pixel (no cache
// folder). Throws when the picture does not load.
inline model::ComposedElement loadedPictureLayer(
    const QImage& picture, const QRectF& bounds, std::shared_ptr<const model::RenderingModel> motion)
{
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), bounds);
    auto worker = ImageElementWorker::create(
        QUuid::createUuid(), element, WorkerServices { &emptyCache, std::make_shared<PictureSource>(picture) });
    bool loaded = false;
    worker->load(false).then([&loaded](const model::LoadResult& result) { loaded = result.didLoad; });
    platform::async::MainQueue::runUntil([&loaded] { return loaded; }, std::chrono::seconds(20));
    if (!loaded) {
        throw std::runtime_error("the picture did not load");
    }
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::move(motion), 0, std::nullopt, 0, worker);
}

} // namespace worker::testing
