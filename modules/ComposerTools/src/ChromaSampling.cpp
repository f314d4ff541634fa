#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ChromaSampling.hpp>

#include <Common/ColorConversions.hpp>

#include <platform/gpu/GpuError.hpp>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace composer_tools {

namespace {

double hueOfPixel(QRgb pixel)
{
    return common::hsba(QColor(qRed(pixel), qGreen(pixel), qBlue(pixel))).hue;
}

} // namespace

std::optional<QImage> renderChromaSampleBuffer(const platform::gpu::Texture& texture)
{
    QImage buffer;
    try {
        const QImage picture = texture.toImage();
        if (!picture.isNull()) {
            buffer = picture
                         .scaled(chromaSampleBufferSide, chromaSampleBufferSide, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    } catch (const platform::gpu::GpuException& error) {
        qWarning().noquote().nospace() << "ERROR CREATING PIXEL BUFFER: " << error.what();
        return std::nullopt;
    }
    if (buffer.isNull()) {
        // A null picture is one whose memory could not be had.
        const auto& size = texture.descriptor();
        qWarning().noquote().nospace()
            << "ERROR CREATING PIXEL BUFFER: "
            << QStringLiteral("no memory for a %1 x %2 picture").arg(size.width).arg(size.height);
        return std::nullopt;
    }
    return buffer;
}

std::optional<QColor> sampleChromaColor(const QImage& buffer, QPointF imagePoint)
{
    if (!(imagePoint.x() >= 0 && imagePoint.x() <= 1 && imagePoint.y() >= 0 && imagePoint.y() <= 1)) {
        return std::nullopt;
    }
    const int width = buffer.width();
    const int height = buffer.height();
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // A touch on the right or bottom edge lands one pixel beyond the picture: it samples the last one.
    const int cx = std::min(static_cast<int>(std::round(imagePoint.x() * chromaSampleBufferSide)), width - 1);
    const int cy = std::min(static_cast<int>(std::round(imagePoint.y() * chromaSampleBufferSide)), height - 1);
    const QImage pixels = buffer.format() == QImage::Format_ARGB32_Premultiplied
        ? buffer
        : buffer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb centre = reinterpret_cast<const QRgb*>(pixels.constScanLine(cy))[cx];
    if (qAlpha(centre) == 0) {
        return std::nullopt;
    }
    const double reference = hueOfPixel(centre);
    double sum = 0;
    int count = 0;
    for (int y = std::max(cy - chromaSampleWindowRadius, 0); y <= std::min(height - 1, cy + chromaSampleWindowRadius);
         ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = std::max(cx - chromaSampleWindowRadius, 0);
             x <= std::min(width - 1, cx + chromaSampleWindowRadius); ++x) {
            if (qAlpha(row[x]) == 0) {
                continue;
            }
            const double hue = hueOfPixel(row[x]);
            const double d0 = std::abs(hue - reference);
            const double dm = std::abs(hue - reference - 1);
            const double dp = std::abs(hue - reference + 1);
            if (std::min({ d0, dm, dp }) >= chromaHueTolerance) {
                continue;
            }
            if (dp < d0 && dp < dm) {
                sum += hue + 1;
            } else if (dm < d0) {
                sum += hue - 1;
            } else {
                sum += hue;
            }
            ++count;
        }
    }
    double mean = sum / count;
    if (mean > 1) {
        mean -= 1;
    } else if (mean < 0) {
        mean += 1;
    }
    return colorOfHue(mean);
}

} // namespace composer_tools
