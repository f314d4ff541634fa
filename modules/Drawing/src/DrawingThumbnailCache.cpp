#include "Drawing/DrawingThumbnailCache.hpp"

#include "Drawing/ThumbnailFitting.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <exception>
#include <optional>

namespace drawing {

double primaryScreenScale()
{
    const auto* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                         : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

DrawingThumbnailCache& DrawingThumbnailCache::shared()
{
    static DrawingThumbnailCache instance(sharedStoreGraphicsSource(), primaryScreenScale, defaultByteBudget);
    return instance;
}

DrawingThumbnailCache::DrawingThumbnailCache(
    DrawingGraphicsSource source, std::function<double()> nativeScale, std::int64_t byteBudget)
    : cache(byteBudget)
    , source_(std::move(source))
    , nativeScale_(std::move(nativeScale))
{
}

QImage DrawingThumbnailCache::thumbnail(const model::Drawing& drawing, bool allowingStale)
{
    Picture picture;
    if (needsUpdate.contains(drawing.id) && !allowingStale) {
        picture = render(drawing, false);
    } else if (auto cached = cache.image(drawing.id)) {
        return *cached;
    } else {
        picture = render(drawing, true);
    }
    cache.insert(drawing.id, picture.image);
    if (!picture.fromStore) {
        needsUpdate.remove(drawing.id);
    }
    return picture.image;
}

DrawingThumbnailCache::Picture DrawingThumbnailCache::render(const model::Drawing& drawing, bool storedAllowed) const
{
    std::optional<core_data_model::DrawingGraphicsData> graphicsData;
    const auto fetch = [&] {
        if (!graphicsData) {
            try {
                graphicsData = source_(*drawing.persistentStoreId);
            } catch (const std::exception&) {
                // A drawing the store cannot give falls back to what the value carries.
            }
        }
    };
    if (storedAllowed) {
        fetch();
        if (graphicsData && graphicsData->thumbnailData) {
            const QImage stored = QImage::fromData(*graphicsData->thumbnailData);
            if (!stored.isNull()) {
                return { stored, true };
            }
        }
    }
    std::vector<model::DrawingElementWrapper> elements;
    if (drawing.elements) {
        elements = *drawing.elements;
    } else {
        fetch();
        if (graphicsData) {
            elements = unarchivedElements(*graphicsData).value_or(std::vector<model::DrawingElementWrapper> {});
        }
    }

    double scale = nativeScale_();
    if (!std::isfinite(scale) || !(scale > 0)) {
        scale = 1;
    }
    const int pixels = static_cast<int>(std::ceil(side * scale));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    if (const auto transform = fittingTransform(drawing.bounds, { margin, margin, side - 2 * margin, side - 2 * margin })) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        model::Drawing withElements = drawing;
        withElements.elements = std::move(elements);
        drawDrawingElements(painter, *transform, drawingElements(withElements));
    }
    return { image, false };
}

} // namespace drawing
