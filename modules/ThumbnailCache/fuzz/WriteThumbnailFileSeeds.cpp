// Seeds of the thumbnail-file fuzz target: thumbnails as the cache writes them, opaque, with alpha and in grey.
#include <ThumbnailCache/ThumbnailFiles.hpp>

#include <platform/testing/SeedWriter.hpp>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QImage thumbnail(QImage::Format format, QColor colour)
{
    QImage image(24, 16, format);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(4, 4, 8, 6), Qt::white);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    const thumbnail_cache::ThumbnailFiles files(folder.path());
    platform::testing::NamedSeeds seeds;
    const std::pair<const char*, QImage> thumbnails[] = {
        { "opaque.png", thumbnail(QImage::Format_RGB32, QColor(200, 40, 40)) },
        { "alpha.png", thumbnail(QImage::Format_ARGB32_Premultiplied, QColor(40, 200, 40, 128)) },
        { "grey.png", thumbnail(QImage::Format_Grayscale8, QColor(90, 90, 90)) },
    };
    for (const auto& [name, image] : thumbnails) {
        if (!files.write(QString::fromLatin1(name), image)) {
            return 1;
        }
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly)) {
            return 1;
        }
        seeds.emplace_back(name, file.readAll());
    }
    return platform::testing::writeSeeds(argc, argv, seeds);
}
