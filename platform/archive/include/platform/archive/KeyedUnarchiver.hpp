#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ClassSet.hpp>
#include <platform/archive/PropertyList.hpp>

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::archive {

class ClassRegistry;

namespace detail {
class ArchiveReader;
}

struct UnarchiveOptions {
    PropertyListLimits propertyListLimits;
    // Objects nested inside one another (an array in a dictionary in an object ...).
    std::size_t maxDepth = 256;
    // Objects handed out while reading, counting a shared object again at each further use.
    std::size_t maxDecodedObjects = 2'000'000;
    // nullptr: ClassRegistry::shared().
    const ClassRegistry* registry = nullptr;
    // A class that no decoder knows by name is refused as unknown; with this set, it is read as the first class
    // of its archived superclasses that is known (losing its own name and any entries only it holds).
    bool readUnknownSubclassesAsParent = false;
};

// The keyed container of one object being read; handed to a class's decode function. Object reads check
// the classes they accept; scalar reads give 0 (false) for a missing key.
class KeyedDecoder {
public:
    KeyedDecoder(const KeyedDecoder&) = delete;
    KeyedDecoder& operator=(const KeyedDecoder&) = delete;

    [[nodiscard]] bool containsValue(QStringView key) const;

    // Nil when the key is missing. Throws ArchiveException for a class outside `allowed` and damaged entries.
    ArchiveObject decodeObject(QStringView key, const ClassSet& allowed);
    std::optional<QString> decodeString(QStringView key);
    std::optional<QByteArray> decodeData(QStringView key);
    std::optional<QColor> decodeColor(QStringView key);

    // One of our own objects of class T (see ClassRegistry::registerClass<T>); nullptr when missing or when
    // its entries did not make an object.
    template <typename T> std::shared_ptr<const T> decodeObjectOfClass(QStringView key)
    {
        return decodeObject(key, ClassSet { T::className }).template asCodable<T>();
    }

    // An array whose every element is of one of `elementClasses`; nullopt when the key is missing.
    std::optional<ObjectArray> decodeArrayOfObjects(QStringView key, const ClassSet& elementClasses);

    template <typename T>
    std::optional<std::vector<std::shared_ptr<const T>>> decodeArrayOfObjectsOfClass(QStringView key)
    {
        auto elements = decodeArrayOfObjects(key, ClassSet { T::className });
        if (!elements) {
            return std::nullopt;
        }
        std::vector<std::shared_ptr<const T>> objects;
        objects.reserve(elements->size());
        for (const auto& element : *elements) {
            objects.push_back(element.template asCodable<T>());
        }
        return objects;
    }

    bool decodeBool(QStringView key);
    std::int64_t decodeInt(QStringView key);
    double decodeDouble(QStringView key);
    float decodeFloat(QStringView key);
    std::optional<QByteArray> decodeBytes(QStringView key);
    QPointF decodePoint(QStringView key);
    QSizeF decodeSize(QStringView key);
    QRectF decodeRect(QStringView key);

private:
    friend class detail::ArchiveReader;
    KeyedDecoder(detail::ArchiveReader& reader, const PlistDictionary& container)
        : reader_(reader)
        , container_(container)
    {
    }

    [[nodiscard]] const PlistValue* entry(QStringView key) const;
    // The text object under a key, for the geometry reads; nullopt when missing.
    std::optional<QString> geometryText(QStringView key);

    detail::ArchiveReader& reader_;
    const PlistDictionary& container_;
};

// Reads a keyed archive's root object, accepting only `allowedClasses` for it and for everything inside
// collections. A missing root reads as nil. Throws ArchiveException; never crashes or hangs on any bytes.
ArchiveObject unarchivedObject(
    const QByteArray& data, const ClassSet& allowedClasses, const UnarchiveOptions& options = {});

} // namespace platform::archive
