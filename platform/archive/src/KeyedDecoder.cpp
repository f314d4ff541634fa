#include <platform/archive/KeyedUnarchiver.hpp>

#include "ArchiveFormat.hpp"
#include "ArchiveReader.hpp"
#include "GeometryText.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>

namespace platform::archive {

namespace {

[[noreturn]] void mismatch(QStringView key, const char* kind)
{
    throw ArchiveException(
        ArchiveError::typeMismatch, "the value under \"" + key.toString().toStdString() + "\" is not " + kind);
}

// Missing geometry reads as zero, as missing scalars do.
template <typename Geometry>
Geometry geometryOf(
    const std::optional<QString>& text, QStringView key, std::optional<Geometry> (*parse)(const QString&))
{
    if (!text) {
        return Geometry();
    }
    const auto geometry = parse(*text);
    if (!geometry) {
        mismatch(key, "a geometry text");
    }
    return *geometry;
}

} // namespace

bool KeyedDecoder::containsValue(QStringView key) const
{
    return entry(key) != nullptr;
}

const PlistValue* KeyedDecoder::entry(QStringView key) const
{
    return container_.find(detail::escapedKey(key));
}

ArchiveObject KeyedDecoder::decodeObject(QStringView key, const ClassSet& allowed)
{
    const PlistValue* value = entry(key);
    return value ? reader_.decodeReference(*value, allowed) : ArchiveObject();
}

std::optional<QString> KeyedDecoder::decodeString(QStringView key)
{
    const ArchiveObject object = decodeObject(key, { class_names::string });
    return object.asString() ? std::optional(*object.asString()) : std::nullopt;
}

std::optional<QByteArray> KeyedDecoder::decodeData(QStringView key)
{
    const ArchiveObject object = decodeObject(key, { class_names::data });
    const auto* data = object.get<QByteArray>();
    return data ? std::optional(*data) : std::nullopt;
}

std::optional<QColor> KeyedDecoder::decodeColor(QStringView key)
{
    const ArchiveObject object = decodeObject(key, { class_names::color });
    const auto* color = object.asColor();
    return color ? std::optional(color->toQColor()) : std::nullopt;
}

std::optional<ObjectArray> KeyedDecoder::decodeArrayOfObjects(QStringView key, const ClassSet& elementClasses)
{
    const PlistValue* value = entry(key);
    return value ? reader_.decodeArrayElements(*value, elementClasses) : std::nullopt;
}

bool KeyedDecoder::decodeBool(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return false;
    }
    if (const auto* flag = value->get<bool>()) {
        return *flag;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return *integer != 0;
    }
    mismatch(key, "a Boolean");
}

std::int64_t KeyedDecoder::decodeInt(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return 0;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return *integer;
    }
    if (const auto* flag = value->get<bool>()) {
        return *flag ? 1 : 0;
    }
    mismatch(key, "an integer");
}

double KeyedDecoder::decodeDouble(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return 0;
    }
    if (const auto* real = value->get<double>()) {
        return *real;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return static_cast<double>(*integer);
    }
    mismatch(key, "a number");
}

float KeyedDecoder::decodeFloat(QStringView key)
{
    return static_cast<float>(decodeDouble(key));
}

std::optional<QByteArray> KeyedDecoder::decodeBytes(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* bytes = value->get<QByteArray>()) {
        return *bytes;
    }
    mismatch(key, "bytes");
}

std::optional<QString> KeyedDecoder::geometryText(QStringView key)
{
    return decodeString(key);
}

QPointF KeyedDecoder::decodePoint(QStringView key)
{
    return geometryOf<QPointF>(geometryText(key), key, detail::pointFromText);
}

QSizeF KeyedDecoder::decodeSize(QStringView key)
{
    return geometryOf<QSizeF>(geometryText(key), key, detail::sizeFromText);
}

QRectF KeyedDecoder::decodeRect(QStringView key)
{
    return geometryOf<QRectF>(geometryText(key), key, detail::rectFromText);
}

} // namespace platform::archive
