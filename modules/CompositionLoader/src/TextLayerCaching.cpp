#include "CompositionLoader/TextLayerCaching.hpp"

#include <Worker/TextElementWorker.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>

#include <platform/gpu/Texture.hpp>
#include <platform/text/Fonts.hpp>

namespace composition_loader {

TextLayerCaching::TextLayerCaching(worker::WorkerServices services)
    : services_(std::move(services))
{
}

platform::async::Promise<void> TextLayerCaching::cacheImage(const model::ComposableElementWrapper& element)
{
    const auto* text = element.textElement();
    if (!text) {
        return platform::async::Promise<void>::resolved();
    }
    // The worker names and draws the texture by the same font and atlas.
    const worker::TextDrawingFont drawing = worker::TextDrawingFont::resolve(
        platform::text::fontAtSize(text->fontDescriptor, 0), text->fontAtlas, text->text);
    auto& cache = services_.imageCacheManager();
    if (cache.isCached(drawing.textureKey)) {
        return platform::async::Promise<void>::resolved();
    }
    const QUuid key = drawing.textureKey;
    return font_atlas::makeTexture(drawing.atlas, drawing.font)
        .then([&cache, key](
                  const std::shared_ptr<platform::gpu::Texture>& texture) { cache.cacheTexture(key, *texture); });
}

} // namespace composition_loader
