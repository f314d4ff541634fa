// Writes saved mask files as the seed corpus of their fuzz target: a mask as the buffer saves it, and
// pictures of other kinds, sizes and formats that the loader converts.
#include <Model/MaskToolBuffers.hpp>
#include <platform/testing/SeedWriter.hpp>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <optional>

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage picture(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(200, 40, 90, 255));
    painter.fillRect(width / 2, height / 3, width / 2, height / 3, QColor(10, 250, 30, 120));
    return image;
}

QByteArray savedMask()
{
    model::MaskToolMaskBuffer mask(QStringLiteral("seed"), QSizeF(21, 13), false);
    mask.clear();
    mask.draw([](QPainter& painter) { painter.fillRect(3, 2, 9, 7, QColor(255, 255, 255)); });
    return mask.pngData().value_or(QByteArray());
}

} // namespace

int main(int argc, char** argv)
{
    return platform::testing::writeSeeds(argc, argv,
        {
            { "saved-mask", savedMask() },
            { "colour-with-alpha", encoded(picture(40, 30, QImage::Format_ARGB32), "PNG") },
            { "grey-smaller", encoded(picture(5, 4, QImage::Format_Grayscale8), "PNG") },
            { "jpeg", encoded(picture(16, 16, QImage::Format_RGB32), "JPEG") },
            { "bmp", encoded(picture(7, 9, QImage::Format_RGB32), "BMP") },
        });
}
