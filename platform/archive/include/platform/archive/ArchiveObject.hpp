#pragma once

#include <platform/archive/ArchivedColor.hpp>
#include <platform/geometry/EdgeInsets.hpp>
#include <platform/geometry/Offset.hpp>
#include <platform/geometry/ValueHash.hpp>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::archive {

class KeyedEncoder;

// A number object: stored as a Boolean, an integer or a real, as it was made.
struct Number {
    std::variant<bool, std::int64_t, double> value;

    [[nodiscard]] double toDouble() const;
    [[nodiscard]] std::int64_t toInt() const;
    [[nodiscard]] bool toBool() const { return toDouble() != 0; }

    friend bool operator==(const Number&, const Number&) = default;
};

// A date object: seconds since 2001-01-01 00:00:00 UTC.
struct Date {
    double secondsSinceReferenceDate = 0;

    [[nodiscard]] QDateTime toDateTime() const;
    static Date fromDateTime(const QDateTime& dateTime);

    friend bool operator==(const Date&, const Date&) = default;
};

// A boxed geometry value.
struct ValueBox {
    std::variant<QPointF, QSizeF, QRectF, geometry::EdgeInsets, geometry::Offset, QTransform> value;

    // Exact, unlike Qt's fuzzy geometry equality, so that a null rectangle (infinite origin) equals itself.
    friend bool operator==(const ValueBox& lhs, const ValueBox& rhs);
};

// An object of one of our own archived classes. The class name is fixed and independent of the C++ type,
// because stored archives name it.
class Codable {
public:
    virtual ~Codable() = default;
    [[nodiscard]] virtual std::string_view archiveClassName() const = 0;
    virtual void encode(KeyedEncoder& encoder) const = 0;
};

class ArchiveObject;

using ObjectArray = std::vector<ArchiveObject>;
using ObjectSet = std::vector<ArchiveObject>;

struct ObjectDictionary {
    std::vector<std::pair<ArchiveObject, ArchiveObject>> entries;

    // The value under a string key, or nullptr. Equality ignores the order of the entries.
    [[nodiscard]] const ArchiveObject* find(QStringView key) const;

    friend bool operator==(const ObjectDictionary&, const ObjectDictionary&);
};

// Tags a set, since a set and an array hold the same list.
struct ObjectSetTag {
    ObjectSet elements;
    friend bool operator==(const ObjectSetTag&, const ObjectSetTag&);
};

// One object of a keyed archive's graph: nil, a common value or one of our own archived objects.
class ArchiveObject {
public:
    using Storage = std::variant<std::monostate, Number, QString, QByteArray, Date, QUuid, QUrl, ValueBox, ArchivedColor,
        ObjectArray, ObjectDictionary, ObjectSetTag, std::shared_ptr<const Codable>>;

    ArchiveObject() = default;
    explicit ArchiveObject(Storage storage)
        : storage_(std::move(storage))
    {
    }

    static ArchiveObject boolean(bool value) { return ArchiveObject(Number { value }); }
    static ArchiveObject integer(std::int64_t value) { return ArchiveObject(Number { value }); }
    static ArchiveObject real(double value) { return ArchiveObject(Number { value }); }
    static ArchiveObject string(QString value) { return ArchiveObject(std::move(value)); }
    static ArchiveObject data(QByteArray value) { return ArchiveObject(std::move(value)); }
    static ArchiveObject date(Date value) { return ArchiveObject(value); }
    static ArchiveObject uuid(QUuid value) { return ArchiveObject(value); }
    static ArchiveObject url(QUrl value) { return ArchiveObject(std::move(value)); }
    static ArchiveObject color(ArchivedColor value) { return ArchiveObject(value); }
    // A colour to draw with, held with the components it gives.
    static ArchiveObject color(const QColor& value) { return ArchiveObject(ArchivedColor::fromQColor(value)); }
    static ArchiveObject array(ObjectArray elements) { return ArchiveObject(std::move(elements)); }
    static ArchiveObject dictionary(ObjectDictionary value) { return ArchiveObject(std::move(value)); }
    static ArchiveObject set(ObjectSet elements) { return ArchiveObject(ObjectSetTag { std::move(elements) }); }
    template <typename Geometry> static ArchiveObject boxed(Geometry value)
    {
        return ArchiveObject(ValueBox { std::move(value) });
    }
    static ArchiveObject codable(std::shared_ptr<const Codable> object) { return ArchiveObject(std::move(object)); }

    [[nodiscard]] bool isNil() const { return std::holds_alternative<std::monostate>(storage_); }

    template <typename T> [[nodiscard]] const T* get() const { return std::get_if<T>(&storage_); }
    [[nodiscard]] const ObjectArray* asArray() const { return get<ObjectArray>(); }
    [[nodiscard]] const ObjectDictionary* asDictionary() const { return get<ObjectDictionary>(); }
    [[nodiscard]] const ObjectSet* asSet() const;
    [[nodiscard]] const QString* asString() const { return get<QString>(); }
    [[nodiscard]] const ArchivedColor* asColor() const { return get<ArchivedColor>(); }
    // A geometry value boxed in a value object, or nullptr.
    template <typename Geometry> [[nodiscard]] const Geometry* asBoxed() const
    {
        const auto* box = get<ValueBox>();
        return box ? std::get_if<Geometry>(&box->value) : nullptr;
    }
    // One of our own objects of class T, or nullptr.
    template <typename T> [[nodiscard]] std::shared_ptr<const T> asCodable() const
    {
        const auto* object = get<std::shared_ptr<const Codable>>();
        return object ? std::dynamic_pointer_cast<const T>(*object) : nullptr;
    }

    // The archive class name of the object (its most specific one); empty for nil.
    [[nodiscard]] std::string_view className() const;

    [[nodiscard]] const Storage& storage() const { return storage_; }

    // Our own objects compare by identity; everything else by value.
    friend bool operator==(const ArchiveObject&, const ArchiveObject&) = default;

private:
    Storage storage_;
};

} // namespace platform::archive
