#pragma once

#include <CompositionLoader/CompositionLoader.hpp>

#include <Worker/WorkerServices.hpp>

namespace composition_loader {

// A text's glyph atlas texture into the image cache, built from the atlas unless the cache already holds it, so
// that the text's worker finds it there when the layer is loaded.
class TextLayerCaching final : public ElementImageCaching {
public:
    explicit TextLayerCaching(worker::WorkerServices services);
    platform::async::Promise<void> cacheImage(const model::ComposableElementWrapper& element) override;

private:
    worker::WorkerServices services_;
};

} // namespace composition_loader
