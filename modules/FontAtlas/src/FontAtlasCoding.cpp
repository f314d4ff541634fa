#include <FontAtlas/FontAtlasCoding.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <cmath>
#include <limits>
#include <mutex>
#include <string>

namespace font_atlas {

namespace archive = platform::archive;

namespace {

const QString glyphIndexKey = QStringLiteral("glyphIndex");
const QString topLeftKey = QStringLiteral("topLeftTexCoord");
const QString bottomRightKey = QStringLiteral("bottomRightTexCoord");
const QString glyphDescriptorsKey = QStringLiteral("glyphDescriptors");
const QString fontSizeKey = QStringLiteral("fontSize");
const QString marginKey = QStringLiteral("margin");
const QString textureWidthKey = QStringLiteral("textureWidth");
const QString textureHeightKey = QStringLiteral("textureHeight");

[[noreturn]] void rejectAtlas(const std::string& detail)
{
    throw archive::ArchiveException(archive::ArchiveError::invalidObject, "damaged glyph atlas: " + detail);
}

} // namespace

GlyphDescriptorCoding::GlyphDescriptorCoding(std::uint16_t glyphIndex, model::GlyphDescriptor glyphDescriptor)
    : glyphIndex_(glyphIndex)
    , glyphDescriptor_(glyphDescriptor)
{
}

void GlyphDescriptorCoding::encode(archive::KeyedEncoder& encoder) const
{
    encoder.encodeInt(glyphIndexKey, glyphIndex_);
    encoder.encodePoint(topLeftKey, glyphDescriptor_.topLeftTexCoord);
    encoder.encodePoint(bottomRightKey, glyphDescriptor_.bottomRightTexCoord);
}

std::shared_ptr<const GlyphDescriptorCoding> GlyphDescriptorCoding::decode(archive::KeyedDecoder& decoder)
{
    for (const QString* key : { &glyphIndexKey, &topLeftKey, &bottomRightKey }) {
        if (!decoder.containsValue(*key)) {
            return nullptr;
        }
    }
    const std::int64_t index = decoder.decodeInt(glyphIndexKey);
    if (index < 0 || index > std::numeric_limits<std::uint16_t>::max()) {
        rejectAtlas("glyph index " + std::to_string(index) + " is outside 0...65535");
    }
    const model::GlyphDescriptor descriptor { decoder.decodePoint(topLeftKey), decoder.decodePoint(bottomRightKey) };
    if (const std::optional<QString> key = descriptor.outOfBoundsKey()) {
        rejectAtlas(key->toStdString() + " lies outside the texture");
    }
    return std::make_shared<GlyphDescriptorCoding>(static_cast<std::uint16_t>(index), descriptor);
}

FontAtlasCoding::FontAtlasCoding(model::FontAtlas fontAtlas)
    : fontAtlas_(std::move(fontAtlas))
{
}

std::optional<model::FontAtlas> FontAtlasCoding::fontAtlas(const archive::ArchiveObject& object)
{
    if (const auto coding = object.asCodable<FontAtlasCoding>()) {
        return coding->fontAtlas_;
    }
    return std::nullopt;
}

void FontAtlasCoding::encode(archive::KeyedEncoder& encoder) const
{
    archive::ObjectArray entries;
    entries.reserve(fontAtlas_.glyphDescriptorMap.size());
    for (const auto& [glyphIndex, descriptor] : fontAtlas_.glyphDescriptorMap) {
        entries.push_back(
            archive::ArchiveObject::codable(std::make_shared<GlyphDescriptorCoding>(glyphIndex, descriptor)));
    }
    encoder.encodeObject(glyphDescriptorsKey, archive::ArchiveObject::array(std::move(entries)));
    encoder.encodeDouble(fontSizeKey, fontAtlas_.fontSize);
    encoder.encodeDouble(marginKey, fontAtlas_.margin);
    encoder.encodeInt(textureWidthKey, fontAtlas_.textureWidth);
    encoder.encodeInt(textureHeightKey, fontAtlas_.textureHeight);
}

std::shared_ptr<const FontAtlasCoding> FontAtlasCoding::decode(archive::KeyedDecoder& decoder)
{
    const auto elements = decoder.decodeArrayOfObjects(
        glyphDescriptorsKey, { GlyphDescriptorCoding::className, archive::class_names::value });
    if (!elements) {
        return nullptr;
    }
    model::FontAtlas atlas;
    for (const archive::ArchiveObject& element : *elements) {
        const auto entry = element.asCodable<GlyphDescriptorCoding>();
        if (entry == nullptr) {
            return nullptr;
        }
        if (!atlas.glyphDescriptorMap.emplace(entry->glyphIndex(), entry->glyphDescriptor()).second) {
            rejectAtlas("glyph " + std::to_string(entry->glyphIndex()) + " appears twice");
        }
    }
    atlas.fontSize = decoder.decodeDouble(fontSizeKey);
    atlas.margin = decoder.decodeDouble(marginKey);
    atlas.textureWidth = decoder.decodeInt(textureWidthKey);
    atlas.textureHeight = decoder.decodeInt(textureHeightKey);
    if (const std::optional<QString> key = atlas.outOfBoundsKey()) {
        rejectAtlas(key->toStdString() + " is out of bounds");
    }
    return std::make_shared<FontAtlasCoding>(std::move(atlas));
}

void registerArchiveClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = archive::ClassRegistry::shared();
        registry.registerClass<GlyphDescriptorCoding>();
        registry.registerClass<FontAtlasCoding>();
    });
}

} // namespace font_atlas
