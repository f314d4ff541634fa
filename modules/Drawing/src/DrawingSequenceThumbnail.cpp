#include "Drawing/DrawingSequenceThumbnail.hpp"

#include "Drawing/DrawingThumbnailCache.hpp"
#include "Drawing/ThumbnailFitting.hpp"

#include <platform/ui/NamedAssets.hpp>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace drawing {

std::string describe(DrawingThumbnailRendererError error)
{
    switch (error) {
    case DrawingThumbnailRendererError::nilContext:
        return "nilContext";
    case DrawingThumbnailRendererError::nilData:
        return "nilData";
    case DrawingThumbnailRendererError::nilImage:
        return "nilImage";
    }
    return "unknown";
}

namespace {

constexpr int cellCount = 3;

void drawCell(QPainter& painter, const QRectF& cell, double scale, const QColor& background, const model::Drawing& frame,
    const DrawingGraphicsSource& source)
{
    painter.save();
    QPainterPath rounded;
    rounded.addRoundedRect(cell, 8 * scale, 8 * scale);
    painter.setClipPath(rounded);
    painter.fillRect(cell, background);
    const model::Drawing loaded = loadingElements(frame, source);
    const double inset = 4 * scale;
    if (const auto transform = fittingTransform(
            loaded.bounds, cell.adjusted(inset, inset, -inset, -inset))) {
        drawDrawingElements(painter, *transform, drawingElements(loaded));
    }
    painter.restore();
}

} // namespace

QByteArray renderDrawingSequenceThumbnail(
    const model::DrawingSequenceDocument& document, double nativeScale, const DrawingGraphicsSource& source)
{
    const double width = std::round(414 * nativeScale);
    const double height = std::round(126 * nativeScale);
    const double margin = std::round(9 * nativeScale);
    // Beyond this a bitmap cannot be had (nor would one be wanted).
    constexpr double largestSide = 32768;
    if (!(width >= 1 && height >= 1 && width <= largestSide && height <= largestSide)) {
        throw DrawingThumbnailRendererException(DrawingThumbnailRendererError::nilContext);
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        throw DrawingThumbnailRendererException(DrawingThumbnailRendererError::nilContext);
    }
    image.fill(Qt::transparent);
    const QColor background
        = platform::ui::namedColor(QStringLiteral("galleryCellDrawingBackground")).value_or(QColor(Qt::lightGray));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double pitch = (width - margin) / cellCount;
        const auto& drawings = document.drawingSequence.drawings;
        const int cells = static_cast<int>(std::min<std::size_t>(cellCount, drawings.size()));
        for (int i = 0; i < cells; ++i) {
            const QRectF cell(margin + i * pitch, margin, pitch - margin, height - 2 * margin);
            drawCell(painter, cell, nativeScale, background, drawings[static_cast<std::size_t>(i)], source);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty()) {
        throw DrawingThumbnailRendererException(DrawingThumbnailRendererError::nilData);
    }
    return png;
}

QByteArray renderDrawingSequenceThumbnail(const model::DrawingSequenceDocument& document)
{
    return renderDrawingSequenceThumbnail(document, primaryScreenScale(), sharedStoreGraphicsSource());
}

} // namespace drawing
