#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>
#include <QPointF>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace model {

// Where one glyph lies in the atlas texture, in the texture coordinates the atlas builder chose.
struct GlyphDescriptor {
    QPointF topLeftTexCoord;
    QPointF bottomRightTexCoord;

    // {"topLeftTexCoord": [x, y], "bottomRightTexCoord": [x, y]}. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static GlyphDescriptor fromJson(const QJsonObject& json);

    // The key of the first coordinate that is not a finite number in [0, 1], or none.
    [[nodiscard]] std::optional<QString> outOfBoundsKey() const;

    // Each coordinate compared exactly.
    friend bool operator==(const GlyphDescriptor& a, const GlyphDescriptor& b);
    void hash(platform::hashing::Hasher& hasher) const;
};

// The glyph atlas of a text element: each glyph's place in the texture, and how the texture was built.
struct FontAtlas {
    std::unordered_map<std::uint16_t, GlyphDescriptor> glyphDescriptorMap;
    double fontSize = 0;
    double margin = 0;
    std::int64_t textureWidth = 0;
    std::int64_t textureHeight = 0;

    // The atlas builder stays far below both; larger values come only from damaged or hostile data, and font sizes
    // near 1e5 crash the glyph rasteriser.
    static constexpr double largestFontSize = 4096;
    static constexpr std::int64_t largestTextureSide = 16384;

    // {"glyphDescriptorMap": [glyph, descriptor, glyph, descriptor...], "fontSize", "margin", "textureWidth",
    // "textureHeight"}; every key required. Throws JsonDecodingException, dataCorrupted naming the key of a value
    // out of bounds (see outOfBoundsKey).
    [[nodiscard]] QJsonObject toJson() const;
    static FontAtlas fromJson(const QJsonObject& json);

    // What every decoded atlas is checked against: the key of the first value out of bounds (a glyph's texture
    // coordinates, the font size in [0, largestFontSize], a finite margin, the texture sides in
    // [0, largestTextureSide]), or none.
    [[nodiscard]] std::optional<QString> outOfBoundsKey() const;

    friend bool operator==(const FontAtlas& a, const FontAtlas& b);
    // The glyph map independent of its entry order, then fontSize, margin, textureWidth, textureHeight.
    void hash(platform::hashing::Hasher& hasher) const;
};

} // namespace model
