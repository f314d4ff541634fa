#include <platform/archive/KeyedArchiver.hpp>

#include "ArchiveFormat.hpp"
#include "ArchiveWriter.hpp"
#include "GeometryText.hpp"

namespace platform::archive {

void KeyedEncoder::put(QStringView key, PlistValue value)
{
    container_.insert(detail::escapedKey(key), std::move(value));
}

void KeyedEncoder::encodeObject(QStringView key, const ArchiveObject& object)
{
    put(key, PlistValue(writer_.write(object)));
}

void KeyedEncoder::encodeCodable(QStringView key, std::shared_ptr<const Codable> object)
{
    encodeObject(key, ArchiveObject::codable(std::move(object)));
}

void KeyedEncoder::encodeBool(QStringView key, bool value)
{
    put(key, PlistValue(value));
}

void KeyedEncoder::encodeInt(QStringView key, std::int64_t value)
{
    put(key, PlistValue(value));
}

void KeyedEncoder::encodeDouble(QStringView key, double value)
{
    put(key, PlistValue(value));
}

void KeyedEncoder::encodeFloat(QStringView key, float value)
{
    put(key, PlistValue(static_cast<double>(value)));
}

void KeyedEncoder::encodeBytes(QStringView key, const QByteArray& bytes)
{
    put(key, PlistValue(bytes));
}

void KeyedEncoder::encodePoint(QStringView key, QPointF point)
{
    put(key, PlistValue(writer_.writeText(detail::pointText(point))));
}

void KeyedEncoder::encodeSize(QStringView key, QSizeF size)
{
    put(key, PlistValue(writer_.writeText(detail::sizeText(size))));
}

void KeyedEncoder::encodeRect(QStringView key, const QRectF& rect)
{
    put(key, PlistValue(writer_.writeText(detail::rectText(rect))));
}

QByteArray archivedData(const ArchiveObject& root, PropertyListFormat format)
{
    detail::ArchiveWriter writer;
    const PlistUid rootUid = writer.write(root);
    return writer.finish(rootUid, format);
}

} // namespace platform::archive
