#include "Drawing/DrawingStoreData.hpp"

#include "Drawing/RenderingData.hpp"
#include "Drawing/RenderingDataCacheRefresh.hpp"

#include <Graphics/DrawingElementSerializer.hpp>

#include <Common/DebugLog.hpp>

#include <QBuffer>

#include <exception>

namespace drawing {

namespace {

std::optional<QByteArray> pngData(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG") || png.isEmpty()) {
        return std::nullopt;
    }
    return png;
}

std::shared_ptr<worker::RenderingDataCache> cacheOf(const model::Drawing& drawing, const DrawingLoadableMap* map)
{
    if (map == nullptr) {
        return nullptr;
    }
    const auto found = map->find(drawing.id);
    return found != map->end() && found->second ? found->second->cache() : nullptr;
}

} // namespace

std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData> makeDrawingStoreData(
    const model::Drawing& drawing, const DrawingLoadableMap* drawingLoadableMap, DrawingThumbnailCache& thumbnails)
{
    core_data_model::DrawingGraphicsData graphicsData;
    try {
        graphicsData.shapesData = graphics::DrawingElementSerializer::archivedElements(
            drawing.elements.value_or(std::vector<model::DrawingElementWrapper> {}));
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromUtf8(error.what()));
    }
    graphicsData.thumbnailData = pngData(thumbnails.thumbnail(drawing, false));
    graphicsData.drawingVersion = drawing.version;

    const auto cache = cacheOf(drawing, drawingLoadableMap);
    const auto drawingShapes = shapes(drawing);
    std::vector<std::optional<core_data_model::DrawingRenderingData>> found
        = cache ? renderingData(cache, drawingShapes) : std::vector<std::optional<core_data_model::DrawingRenderingData>> {};
    std::vector<core_data_model::DrawingRenderingData> parts;
    for (std::size_t i = 0; i < drawingShapes.size(); ++i) {
        auto part = cache ? std::move(found[i]) : renderingData(drawingShapes[i]);
        if (part) {
            parts.push_back(std::move(*part));
        }
    }
    return { std::move(graphicsData), merging(parts) };
}

std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData> makeDrawingStoreData(
    const model::Drawing& drawing, const DrawingLoadableMap* drawingLoadableMap)
{
    return makeDrawingStoreData(drawing, drawingLoadableMap, DrawingThumbnailCache::shared());
}

std::string describe(DrawingStoreDataError error)
{
    switch (error) {
    case DrawingStoreDataError::elementsNotLoaded:
        return "elementsNotLoaded";
    case DrawingStoreDataError::archivingFailed:
        return "archivingFailed";
    }
    return "unknown";
}

persistent_store::DrawingStoreDataProvider makeDrawingStoreDataProvider(
    DrawingGraphicsSource source, DrawingThumbnailCache& thumbnails)
{
    return [source = std::move(source), &thumbnails](const model::Drawing& drawing) {
        const model::Drawing loaded = loadingElements(drawing, source);
        if (!loaded.elements) {
            throw DrawingStoreDataException(DrawingStoreDataError::elementsNotLoaded, drawing.id.toString().toStdString());
        }
        auto data = makeDrawingStoreData(loaded, nullptr, thumbnails);
        if (!data.first.shapesData) {
            throw DrawingStoreDataException(DrawingStoreDataError::archivingFailed, drawing.id.toString().toStdString());
        }
        return data;
    };
}

const persistent_store::DrawingStoreDataProvider& drawingStoreDataProvider()
{
    static const persistent_store::DrawingStoreDataProvider provider
        = makeDrawingStoreDataProvider(sharedStoreGraphicsSource(), DrawingThumbnailCache::shared());
    return provider;
}

} // namespace drawing
