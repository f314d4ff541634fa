#include "JourneyPictures.hpp"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace journeys {

QString BandedBackdropPicture::write(const QString& folder)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    const int top = static_cast<int>(std::lround(bandTop * size.height()));
    const int bottom = static_cast<int>(std::lround(bandBottom * size.height()));
    for (int y = top; y < bottom; ++y) {
        // Every hue along the band, fully saturated, darker towards its foot.
        const double value = 1.0 - 0.35 * (y - top) / std::max(1, bottom - top - 1);
        for (int x = 0; x < size.width(); ++x) {
            picture.setPixelColor(
                x, y, QColor::fromHsvF(static_cast<float>(x) / size.width(), 1.0F, static_cast<float>(value)));
        }
    }
    const QString path = QDir(folder).filePath(QStringLiteral("banded-backdrop.png"));
    if (!picture.save(path)) {
        throw std::runtime_error("the banded backdrop picture cannot be written");
    }
    return path;
}

} // namespace journeys
