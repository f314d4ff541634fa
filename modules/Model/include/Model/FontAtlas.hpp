#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>
#include <QPointF>

#include <cstdint>
#include <unordered_map>

namespace model {

// Where one glyph lies in the atlas texture, in the texture coordinates the atlas builder chose.
struct GlyphDescriptor {
    QPointF topLeftTexCoord;
    QPointF bottomRightTexCoord;

    // {"topLeftTexCoord": [x, y], "bottomRightTexCoord": [x, y]}. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static GlyphDescriptor fromJson(const QJsonObject& json);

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

    // {"glyphDescriptorMap": [glyph, descriptor, glyph, descriptor...], "fontSize", "margin", "textureWidth",
    // "textureHeight"}; every key required. Throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static FontAtlas fromJson(const QJsonObject& json);

    friend bool operator==(const FontAtlas& a, const FontAtlas& b);
    // The glyph map independent of its entry order, then fontSize, margin, textureWidth, textureHeight.
    void hash(platform::hashing::Hasher& hasher) const;
};

} // namespace model
