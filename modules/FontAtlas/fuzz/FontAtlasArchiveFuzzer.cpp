// Feeds arbitrary bytes to the glyph-atlas reader. Rejections are expected; crashes, hangs and other exceptions
// are not. An atlas that decodes must archive again and decode to the same value.
#include <FontAtlas/FontAtlasCoding.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace archive = platform::archive;
    using font_atlas::FontAtlasCoding;
    font_atlas::registerArchiveClasses();
    static const archive::ClassSet classes { FontAtlasCoding::className, font_atlas::GlyphDescriptorCoding::className,
        archive::class_names::array, archive::class_names::value };
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const std::optional<model::FontAtlas> atlas
            = FontAtlasCoding::fontAtlas(archive::unarchivedObject(bytes, classes));
        if (!atlas) {
            return 0;
        }
        const QByteArray again
            = archive::archivedData(archive::ArchiveObject::codable(std::make_shared<FontAtlasCoding>(*atlas)));
        if (FontAtlasCoding::fontAtlas(archive::unarchivedObject(again, classes)) != atlas) {
            std::abort();
        }
    } catch (const archive::ArchiveException&) {
    }
    return 0;
}
