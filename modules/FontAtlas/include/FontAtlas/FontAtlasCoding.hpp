#pragma once

#include <Model/FontAtlas.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace font_atlas {

// One entry of an atlas's glyph map in keyed archives: "glyphIndex" (integer), "topLeftTexCoord" and
// "bottomRightTexCoord" (points).
class GlyphDescriptorCoding : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "com_plumo_GlyphDescriptorCoding";
    static constexpr bool supportsSecureCoding = true;

    GlyphDescriptorCoding(std::uint16_t glyphIndex, model::GlyphDescriptor glyphDescriptor);

    [[nodiscard]] std::uint16_t glyphIndex() const { return glyphIndex_; }
    [[nodiscard]] const model::GlyphDescriptor& glyphDescriptor() const { return glyphDescriptor_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr when one of the three keys is missing. An index outside 0...65535, or a texture coordinate that
    // is not a finite number within 0...1, throws ArchiveException(invalidObject): atlas entries drive texture
    // reads later, so a damaged one must never get that far.
    static std::shared_ptr<const GlyphDescriptorCoding> decode(platform::archive::KeyedDecoder& decoder);

private:
    std::uint16_t glyphIndex_;
    model::GlyphDescriptor glyphDescriptor_;
};

// A whole atlas in keyed archives: "glyphDescriptors" (an array of GlyphDescriptorCoding, in no particular
// order), "fontSize" and "margin" (doubles), "textureWidth" and "textureHeight" (integers).
class FontAtlasCoding : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "com_plumo_FontAtlasCoding";
    static constexpr bool supportsSecureCoding = true;

    explicit FontAtlasCoding(model::FontAtlas fontAtlas);

    [[nodiscard]] const model::FontAtlas& fontAtlas() const { return fontAtlas_; }

    // A copy of the atlas when the object is a FontAtlasCoding; none for anything else.
    [[nodiscard]] static std::optional<model::FontAtlas> fontAtlas(const platform::archive::ArchiveObject& object);

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr without a readable "glyphDescriptors" array or when an element is no glyph entry. The four
    // numbers read as 0 when absent. Throws ArchiveException(invalidObject) for two entries of one glyph, a
    // font size or margin that is not finite, or a negative texture side.
    static std::shared_ptr<const FontAtlasCoding> decode(platform::archive::KeyedDecoder& decoder);

private:
    model::FontAtlas fontAtlas_;
};

// Registers both classes with the shared class registry; safe to call more than once, from any thread.
void registerArchiveClasses();

} // namespace font_atlas
