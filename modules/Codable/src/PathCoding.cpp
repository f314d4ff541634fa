#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Codable/CodableCGPath.hpp>

namespace codable {

namespace geometry = platform::geometry;

namespace {

const QString elementsKey = QStringLiteral("elements");
const QString moveKey = QStringLiteral("m");
const QString lineKey = QStringLiteral("l");
const QString quadKey = QStringLiteral("q");
const QString curveKey = QStringLiteral("c");
const QString closeKey = QStringLiteral("s");

QJsonArray pointsJson(std::span<const QPointF> points)
{
    QJsonArray array;
    for (const QPointF& point : points) {
        array.append(value_forms::pointJson(point));
    }
    return array;
}

// The points of a "q" or "c" array; those beyond `count` are not read. Too few cannot form the element.
std::vector<QPointF> pointsFromJson(const JsonObjectReader& reader, const QString& key, qsizetype count)
{
    std::optional<std::vector<QPointF>> points = reader.optionalArray(key, value_forms::pointFromJson);
    if (points && static_cast<qsizetype>(points->size()) < count) {
        reader.context().fail(CodableError::pathElementTypeInvalid);
    }
    return points ? std::move(*points) : std::vector<QPointF> {};
}

} // namespace

std::optional<CodableCGPath> CodableCGPath::make(const std::optional<geometry::Path>& path)
{
    if (!path) {
        return std::nullopt;
    }
    return CodableCGPath { path->elements() };
}

geometry::Path CodableCGPath::cgPath() const
{
    geometry::Path path;
    for (const geometry::PathElement& element : elements) {
        path.append(element);
    }
    return path;
}

template <>
QJsonObject JsonCoding<geometry::PathElement>::write(const geometry::PathElement& element, const EncodingContext&)
{
    const std::span<const QPointF> points = element.points();
    switch (element.kind()) {
    case geometry::PathElementKind::move:
        return { { moveKey, value_forms::pointJson(points[0]) } };
    case geometry::PathElementKind::line:
        return { { lineKey, value_forms::pointJson(points[0]) } };
    case geometry::PathElementKind::quadCurve:
        return { { quadKey, pointsJson(points) } };
    case geometry::PathElementKind::cubicCurve:
        return { { curveKey, pointsJson(points) } };
    case geometry::PathElementKind::close:
        return { { closeKey, true } };
    }
    return {};
}

template <> geometry::PathElement JsonCoding<geometry::PathElement>::read(const JsonObjectReader& reader)
{
    // The first key that holds a value decides; "s" counts when it is there at all.
    if (const std::optional<QPointF> to = reader.optionalValue(moveKey, value_forms::pointFromJson)) {
        return geometry::PathElement::move(*to);
    }
    if (const std::optional<QPointF> to = reader.optionalValue(lineKey, value_forms::pointFromJson)) {
        return geometry::PathElement::line(*to);
    }
    if (const std::vector<QPointF> points = pointsFromJson(reader, quadKey, 2); !points.empty()) {
        return geometry::PathElement::quadCurve(points[0], points[1]);
    }
    if (const std::vector<QPointF> points = pointsFromJson(reader, curveKey, 3); !points.empty()) {
        return geometry::PathElement::cubicCurve(points[0], points[1], points[2]);
    }
    if (reader.containsKey(closeKey)) {
        return geometry::PathElement::close();
    }
    reader.context().fail(CodableError::pathElementTypeInvalid);
}

template <> QJsonObject JsonCoding<CodableCGPath>::write(const CodableCGPath& path, const EncodingContext& context)
{
    return { { elementsKey, writeArray(path.elements, context) } };
}

template <> CodableCGPath JsonCoding<CodableCGPath>::read(const JsonObjectReader& reader)
{
    return { reader.objectArray(elementsKey, readAs<geometry::PathElement>()) };
}

} // namespace codable
