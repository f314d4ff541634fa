#pragma once

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/ComposedElement.hpp>
#include <Model/RenderContext.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ImageElementWorker.hpp>

#include <platform/async/MainQueue.hpp>

#include <QImage>

#include <memory>
#include <stdexcept>

namespace transition_test {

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

inline std::shared_ptr<const model::RenderingModel> stillAtOrigin()
{
    return std::make_shared<rendering_model::SegmentedRenderingModel>(1, QTransform(), QPointF(0, 0));
}

// A loaded image layer of one colour, size × size with its origin at the top left, still at the origin.
inline model::ComposedElement colourLayer(QColor colour, int size = 40)
{
    QImage picture(size, size, QImage::Format_RGBA8888);
    picture.fill(colour);
    // An empty cache folder: the picture comes from the source, pixel for pixel.
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), QRectF(0, 0, size, size));
    auto worker = worker::ImageElementWorker::create(QUuid::createUuid(), element,
        worker::WorkerServices { &emptyCache, std::make_shared<PictureSource>(picture) });
    bool loaded = false;
    worker->load(false).then([&loaded](const model::LoadResult& result) { loaded = result.didLoad; });
    platform::async::MainQueue::runUntil([&loaded] { return loaded; }, std::chrono::seconds(10));
    if (!loaded) {
        throw std::runtime_error("the picture did not load");
    }
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, stillAtOrigin(), 0, std::nullopt, 0, worker);
}

// Draws nothing: its renderer is none.
class BlankWorker final : public model::Worker {
public:
    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override
    {
        ++renders;
        return nullptr;
    }
    int renders = 0;

private:
    QUuid id_ = QUuid::createUuid();
};

inline model::ComposedElement blankLayer(std::shared_ptr<BlankWorker> worker)
{
    const model::ImageElement element(QUuid::createUuid(), QRectF(0, 0, 10, 10));
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, stillAtOrigin(), 0, std::nullopt, 0, std::move(worker));
}

} // namespace transition_test
