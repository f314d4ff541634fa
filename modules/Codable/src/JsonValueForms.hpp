#pragma once

#include <platform/geometry/EdgeInsets.hpp>
#include <platform/geometry/Offset.hpp>

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QUuid>

#include <cstdint>
#include <set>

// The coded forms of the platform values inside the JSON form. Readers take one JSON value and throw
// JsonCodingException without a key path; the object reader adds it.
namespace codable::value_forms {

// Canonical 36-character text, upper case.
[[nodiscard]] QJsonValue uuidJson(const QUuid& uuid);
// The canonical form in either case; anything else (braces, missing hyphens, the nil text too short) is
// dataCorrupted.
[[nodiscard]] QUuid uuidFromJson(const QJsonValue& json);

[[nodiscard]] double numberFromJson(const QJsonValue& json);
[[nodiscard]] std::int64_t integerFromJson(const QJsonValue& json);

// [x, y]
[[nodiscard]] QJsonArray pointJson(const QPointF& point);
[[nodiscard]] QPointF pointFromJson(const QJsonValue& json);
// [[x, y], [width, height]]; an infinite component (the null rectangle's origin) as "+Infinity" or "-Infinity"
[[nodiscard]] QJsonArray rectJson(const QRectF& rect);
[[nodiscard]] QRectF rectFromJson(const QJsonValue& json);
// [a, b, c, d, tx, ty]
[[nodiscard]] QJsonArray transformJson(const QTransform& transform);
[[nodiscard]] QTransform transformFromJson(const QJsonValue& json);
// [top, left, bottom, right]
[[nodiscard]] QJsonArray edgeInsetsJson(const platform::geometry::EdgeInsets& insets);
[[nodiscard]] platform::geometry::EdgeInsets edgeInsetsFromJson(const QJsonValue& json);
// [horizontal, vertical]
[[nodiscard]] QJsonArray offsetJson(const platform::geometry::Offset& offset);
[[nodiscard]] platform::geometry::Offset offsetFromJson(const QJsonValue& json);

// {"indexes": [{"location", "length"}...]}: the set's maximal runs in ascending order.
[[nodiscard]] QJsonObject indexSetJson(const std::set<std::int64_t>& indexes);
// Runs may come in any order and overlap; a negative location or length, a run beyond the 64-bit range, or more
// indexes in all than `maxCount` is dataCorrupted.
[[nodiscard]] std::set<std::int64_t> indexSetFromJson(const QJsonValue& json, std::int64_t maxCount);

// {"red", "green", "blue", "alpha"}: the components the colour reports (all 0 for a colour without them), each
// in the shortest decimal that makes the same colour again.
[[nodiscard]] QJsonObject colorJson(const QColor& color);
[[nodiscard]] QColor colorFromJson(const QJsonValue& json);

} // namespace codable::value_forms
