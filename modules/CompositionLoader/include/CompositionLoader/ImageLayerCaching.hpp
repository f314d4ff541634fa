#pragma once

#include <CompositionLoader/CompositionLoader.hpp>

#include <Worker/WorkerServices.hpp>

namespace composition_loader {

// A still's pixels into the image cache, read from the store unless the cache already holds them.
class ImageLayerCaching final : public ElementImageCaching {
public:
    explicit ImageLayerCaching(worker::WorkerServices services);
    platform::async::Promise<void> cacheImage(const model::ComposableElementWrapper& element) override;

private:
    worker::WorkerServices services_;
};

} // namespace composition_loader
