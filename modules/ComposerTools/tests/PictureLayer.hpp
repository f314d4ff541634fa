#pragma once

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/ComposedElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ImageElementWorker.hpp>

#include <platform/async/MainQueue.hpp>

#include <QImage>

#include <memory>
#include <stdexcept>

namespace composer_tools_test {

// Serves one picture for every image element.
class PictureSource final : public worker::StoredImageSource {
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

// A loaded picture layer whose bounds are the picture's size about its centre, still at the origin.
inline model::ComposedElement pictureLayer(const QImage& picture)
{
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const QRectF bounds(-picture.width() / 2.0, -picture.height() / 2.0, picture.width(), picture.height());
    const model::ImageElement element(QUuid::createUuid(), bounds);
    auto worker = worker::ImageElementWorker::create(
        QUuid::createUuid(), element, worker::WorkerServices { &emptyCache, std::make_shared<PictureSource>(picture) });
    bool loaded = false;
    worker->load(false).then([&loaded](const model::LoadResult& result) { loaded = result.didLoad; });
    platform::async::MainQueue::runUntil([&loaded] { return loaded; }, std::chrono::seconds(20));
    if (!loaded) {
        throw std::runtime_error("the picture did not load");
    }
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::make_shared<rendering_model::SegmentedRenderingModel>(600, QTransform(), QPointF(0, 0)), 0,
        std::nullopt, 0, worker);
}

} // namespace composer_tools_test
