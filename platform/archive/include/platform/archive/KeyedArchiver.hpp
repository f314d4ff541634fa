#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/PropertyList.hpp>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringView>

#include <cstdint>
#include <memory>

namespace platform::archive {

namespace detail {
class ArchiveWriter;
}

// The keyed container of one object being archived; handed to Codable::encode.
class KeyedEncoder {
public:
    KeyedEncoder(const KeyedEncoder&) = delete;
    KeyedEncoder& operator=(const KeyedEncoder&) = delete;

    void encodeObject(QStringView key, const ArchiveObject& object);
    void encodeCodable(QStringView key, std::shared_ptr<const Codable> object);
    void encodeBool(QStringView key, bool value);
    void encodeInt(QStringView key, std::int64_t value);
    void encodeDouble(QStringView key, double value);
    void encodeFloat(QStringView key, float value);
    // Raw bytes stored in the container itself.
    void encodeBytes(QStringView key, const QByteArray& bytes);
    // Geometry written as text objects such as "{1, 2}".
    void encodePoint(QStringView key, QPointF point);
    void encodeSize(QStringView key, QSizeF size);
    void encodeRect(QStringView key, const QRectF& rect);

private:
    friend class detail::ArchiveWriter;
    KeyedEncoder(detail::ArchiveWriter& writer, PlistDictionary& container)
        : writer_(writer)
        , container_(container)
    {
    }

    void put(QStringView key, PlistValue value);

    detail::ArchiveWriter& writer_;
    PlistDictionary& container_;
};

// Writes `root` as a keyed archive ("NSKeyedArchiver", version 100000, the root under "$top"/"root").
// Throws ArchiveException (encodingFailed) for values the format cannot hold.
QByteArray archivedData(const ArchiveObject& root, PropertyListFormat format = PropertyListFormat::binary);

} // namespace platform::archive
