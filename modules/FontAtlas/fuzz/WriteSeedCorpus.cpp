// Writes a few glyph-atlas archives into the folder given as the only argument, as the fuzzer's seeds.
#include <FontAtlas/FontAtlasCoding.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    model::FontAtlas small;
    small.glyphDescriptorMap.emplace(0, model::GlyphDescriptor { { 0, 0 }, { 0.5, 0.5 } });
    small.glyphDescriptorMap.emplace(65535, model::GlyphDescriptor { { 0.5, 0.5 }, { 1, 1 } });
    small.fontSize = 32;
    small.margin = 2;
    small.textureWidth = 64;
    small.textureHeight = 64;
    int index = 0;
    for (const model::FontAtlas& atlas : { model::FontAtlas {}, small }) {
        for (const auto format :
            { platform::archive::PropertyListFormat::binary, platform::archive::PropertyListFormat::xml }) {
            QFile file(folder.filePath(QStringLiteral("atlas%1").arg(index++)));
            if (!file.open(QIODevice::WriteOnly)) {
                return 1;
            }
            file.write(platform::archive::archivedData(
                platform::archive::ArchiveObject::codable(std::make_shared<font_atlas::FontAtlasCoding>(atlas)),
                format));
        }
    }
    return 0;
}
