#include <Text/TextElementComposing.hpp>

#include <CompositionLoader/TextLayerCaching.hpp>
#include <FontAtlas/FontAtlasBuilder.hpp>

#include <platform/text/Fonts.hpp>
#include <platform/text/TextLayout.hpp>

#include <QUuid>

#include <limits>

namespace text {

std::optional<model::TextElement> composeTextElement(
    const TextEditorContent& content, const model::TextElement* previous, double maximumLayoutWidth)
{
    if (content.text.isEmpty()) {
        return std::nullopt;
    }
    std::optional<model::FontAtlas> atlas = font_atlas::makeFontAtlas(content.font, content.text);
    if (!atlas) {
        return std::nullopt;
    }
    double margin = 0;
    QSizeF size;
    if (previous == nullptr) {
        margin = platform::text::descriptorSize(content.font) * 0.25;
        size = platform::text::fittingSize(content.text, content.font, maximumLayoutWidth);
    } else {
        margin = previous->margin;
        const double width = previous->layoutRect.width();
        size = QSizeF(width, platform::text::fittingSize(content.text, content.font, width).height());
    }
    const QRectF layoutRect(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    return model::TextElement(QUuid::createUuid(), content.alignment, content.fillColor, std::move(*atlas),
        content.font, layoutRect, margin, content.text, content.textColor);
}

platform::async::Promise<void> cacheAtlasTexture(
    const model::TextElement& element, metal_globals::ImageCacheManager* imageCache)
{
    worker::WorkerServices services;
    services.imageCache = imageCache;
    // The layer's worker names its texture after the atlas and the font file, not after the element.
    composition_loader::TextLayerCaching caching(std::move(services));
    return caching.cacheImage(model::ComposableElementWrapper(element));
}

} // namespace text
