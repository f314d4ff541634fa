#include <Model/FontAtlas.hpp>

#include <Model/JsonDecoding.hpp>

#include <platform/geometry/ValueHash.hpp>

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace model {

namespace {

const QString topLeftKey = QStringLiteral("topLeftTexCoord");
const QString bottomRightKey = QStringLiteral("bottomRightTexCoord");
const QString glyphMapKey = QStringLiteral("glyphDescriptorMap");
const QString fontSizeKey = QStringLiteral("fontSize");
const QString marginKey = QStringLiteral("margin");
const QString textureWidthKey = QStringLiteral("textureWidth");
const QString textureHeightKey = QStringLiteral("textureHeight");

QJsonArray pointJson(const QPointF& point)
{
    return { point.x(), point.y() };
}

// A point in its array form [x, y]; further items are ignored.
QPointF pointFromJson(const QJsonObject& json, const QString& key)
{
    const QJsonArray array = jsonArray(json, key);
    if (array.size() < 2) {
        throw JsonDecodingException(JsonDecodingError::keyNotFound, key);
    }
    if (!array[0].isDouble() || !array[1].isDouble()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return { array[0].toDouble(), array[1].toDouble() };
}

std::uint16_t glyphFromJson(const QJsonValue& value)
{
    if (!value.isDouble()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, glyphMapKey);
    }
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < 0 || number > std::numeric_limits<std::uint16_t>::max()) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, glyphMapKey);
    }
    return static_cast<std::uint16_t>(number);
}

} // namespace

QJsonObject GlyphDescriptor::toJson() const
{
    return { { topLeftKey, pointJson(topLeftTexCoord) }, { bottomRightKey, pointJson(bottomRightTexCoord) } };
}

GlyphDescriptor GlyphDescriptor::fromJson(const QJsonObject& json)
{
    return { pointFromJson(json, topLeftKey), pointFromJson(json, bottomRightKey) };
}

namespace {
bool isTextureCoordinate(const QPointF& point)
{
    const auto inside = [](double value) { return std::isfinite(value) && value >= 0 && value <= 1; };
    return inside(point.x()) && inside(point.y());
}
} // namespace

std::optional<QString> GlyphDescriptor::outOfBoundsKey() const
{
    if (!isTextureCoordinate(topLeftTexCoord)) {
        return topLeftKey;
    }
    if (!isTextureCoordinate(bottomRightTexCoord)) {
        return bottomRightKey;
    }
    return std::nullopt;
}

bool operator==(const GlyphDescriptor& a, const GlyphDescriptor& b)
{
    return platform::geometry::exactlyEqual(a.topLeftTexCoord, b.topLeftTexCoord)
        && platform::geometry::exactlyEqual(a.bottomRightTexCoord, b.bottomRightTexCoord);
}

void GlyphDescriptor::hash(platform::hashing::Hasher& hasher) const
{
    platform::geometry::hashValue(hasher, topLeftTexCoord);
    platform::geometry::hashValue(hasher, bottomRightTexCoord);
}

QJsonObject FontAtlas::toJson() const
{
    QJsonArray glyphs;
    for (const auto& [glyph, descriptor] : glyphDescriptorMap) {
        glyphs.append(glyph);
        glyphs.append(descriptor.toJson());
    }
    return {
        { glyphMapKey, glyphs },
        { fontSizeKey, fontSize },
        { marginKey, margin },
        { textureWidthKey, static_cast<qint64>(textureWidth) },
        { textureHeightKey, static_cast<qint64>(textureHeight) },
    };
}

FontAtlas FontAtlas::fromJson(const QJsonObject& json)
{
    const QJsonArray glyphs = jsonArray(json, glyphMapKey);
    if (glyphs.size() % 2 != 0) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, glyphMapKey);
    }
    FontAtlas atlas;
    for (qsizetype index = 0; index < glyphs.size(); index += 2) {
        const std::uint16_t glyph = glyphFromJson(glyphs[index]);
        const QJsonValue descriptor = glyphs[index + 1];
        if (!descriptor.isObject()) {
            throw JsonDecodingException(JsonDecodingError::typeMismatch, glyphMapKey);
        }
        atlas.glyphDescriptorMap.insert_or_assign(glyph, GlyphDescriptor::fromJson(descriptor.toObject()));
    }
    atlas.fontSize = jsonNumber(json, fontSizeKey);
    atlas.margin = jsonNumber(json, marginKey);
    atlas.textureWidth = jsonInt64(json, textureWidthKey);
    atlas.textureHeight = jsonInt64(json, textureHeightKey);
    if (const std::optional<QString> key = atlas.outOfBoundsKey()) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, *key);
    }
    return atlas;
}

std::optional<QString> FontAtlas::outOfBoundsKey() const
{
    for (const auto& entry : glyphDescriptorMap) {
        if (std::optional<QString> key = entry.second.outOfBoundsKey()) {
            return key;
        }
    }
    if (!std::isfinite(fontSize) || fontSize < 0 || fontSize > largestFontSize) {
        return fontSizeKey;
    }
    if (!std::isfinite(margin)) {
        return marginKey;
    }
    if (textureWidth < 0 || textureWidth > largestTextureSide) {
        return textureWidthKey;
    }
    if (textureHeight < 0 || textureHeight > largestTextureSide) {
        return textureHeightKey;
    }
    return std::nullopt;
}

bool operator==(const FontAtlas& a, const FontAtlas& b)
{
    return a.glyphDescriptorMap == b.glyphDescriptorMap && a.fontSize == b.fontSize && a.margin == b.margin
        && a.textureWidth == b.textureWidth && a.textureHeight == b.textureHeight;
}

void FontAtlas::hash(platform::hashing::Hasher& hasher) const
{
    // Each entry hashed from the same starting state and the results combined by exclusive-or, so that the entry
    // order does not matter.
    std::uint64_t glyphs = 0;
    for (const auto& [glyph, descriptor] : glyphDescriptorMap) {
        platform::hashing::Hasher entry = hasher;
        entry.combine(glyph);
        descriptor.hash(entry);
        glyphs ^= entry.finalize();
    }
    hasher.combine(glyphs);
    hasher.combineAll(fontSize, margin, textureWidth, textureHeight);
}

} // namespace model
