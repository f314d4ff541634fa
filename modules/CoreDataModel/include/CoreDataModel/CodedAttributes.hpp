#pragma once

#include <Model/DataLocator.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/objectstore/ManagedObject.hpp>

#include <QColor>
#include <QRectF>

#include <optional>
#include <string_view>

// Reading and writing the coded attributes of records: geometry boxed in value objects, colours, and data
// locators kept as a code and a text. Reads never fail: an absent attribute, or an object of another class,
// gives no value and the caller's default applies.
namespace core_data_model::coded {

// The rectangle whose origin is at infinity and whose size is zero: "no rectangle", apart from the zero one.
[[nodiscard]] QRectF nullRect();
[[nodiscard]] bool isNullRect(const QRectF& rect);

// The geometry of type T (QPointF, QSizeF, QRectF, EdgeInsets, Offset, QTransform) that a transformable
// attribute holds boxed; none when it is absent or holds something else.
template <typename T>
[[nodiscard]] std::optional<T> boxedValue(const platform::objectstore::ManagedObject& object, std::string_view key)
{
    const std::any stored = object.object(key);
    if (const auto* archived = std::any_cast<platform::archive::ArchiveObject>(&stored)) {
        if (const T* value = archived->asBoxed<T>()) {
            return *value;
        }
    }
    return std::nullopt;
}

template <typename T>
void setBoxedValue(platform::objectstore::ManagedObject& object, std::string_view key, const T& value)
{
    object.setObject(key, platform::archive::ArchiveObject::boxed(value));
}

// A colour object held by a transformable attribute; none when absent or of another class.
[[nodiscard]] std::optional<QColor> color(const platform::objectstore::ManagedObject& object, std::string_view key);
void setColor(platform::objectstore::ManagedObject& object, std::string_view key, const QColor& color);

void clear(platform::objectstore::ManagedObject& object, std::string_view key);

// The stored code of a locator: 0 for none, else the case's position plus one.
[[nodiscard]] std::int64_t locatorTypeCode(const std::optional<model::DataLocator>& locator);
// "locatorType" and "locator": none for code 0, a code outside 1 to 5, or an absent text.
[[nodiscard]] std::optional<model::DataLocator> dataLocator(const platform::objectstore::ManagedObject& object);
// None stores code 0 and clears the text; a locator stores its code and text.
void setDataLocator(platform::objectstore::ManagedObject& object, const std::optional<model::DataLocator>& locator);

} // namespace core_data_model::coded
