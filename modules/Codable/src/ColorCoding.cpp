#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Model/FloatJson.hpp>

namespace codable {

namespace {

const QString solidKey = QStringLiteral("solid");
const QString gradientKey = QStringLiteral("gradient");
const QString clearKey = QStringLiteral("clear");
const QString nodesKey = QStringLiteral("nodes");
const QString point0Key = QStringLiteral("point0");
const QString point1Key = QStringLiteral("point1");
const QString colorKey = QStringLiteral("color");
const QString locationKey = QStringLiteral("location");

} // namespace

template <> QJsonObject JsonCoding<model::Color>::write(const model::Color& color, const EncodingContext& context)
{
    switch (color.kind()) {
    case model::Color::Case::solid:
        return { { solidKey, value_forms::colorJson(*color.solidColor()) } };
    case model::Color::Case::gradient:
        return { { gradientKey, JsonCoding<model::GradientColor>::write(*color.gradientColor(), context) } };
    case model::Color::Case::clear:
        return { { clearKey, true } };
    }
    return {};
}

template <> model::Color JsonCoding<model::Color>::read(const JsonObjectReader& reader)
{
    if (std::optional<QColor> solid = reader.optionalValue(solidKey, value_forms::colorFromJson)) {
        return model::Color::solid(*solid);
    }
    if (std::optional<model::GradientColor> gradient
        = reader.optionalObject(gradientKey, readAs<model::GradientColor>())) {
        return model::Color::gradient(std::move(*gradient));
    }
    // "clear" counts when it is there at all; its value is never read.
    if (reader.containsKey(clearKey)) {
        return model::Color::clear();
    }
    reader.context().fail(CodableError::colorDecoderFailed);
}

template <>
QJsonObject JsonCoding<model::GradientColor>::write(
    const model::GradientColor& gradient, const EncodingContext& context)
{
    return { { nodesKey, writeArray(gradient.nodes, context) }, { point0Key, value_forms::pointJson(gradient.point0) },
        { point1Key, value_forms::pointJson(gradient.point1) } };
}

template <> model::GradientColor JsonCoding<model::GradientColor>::read(const JsonObjectReader& reader)
{
    // Nodes stay as written: their number, order and locations are not checked.
    std::vector<model::GradientColorNode> nodes = reader.objectArray(nodesKey, readAs<model::GradientColorNode>());
    const QPointF point0 = reader.value(point0Key, value_forms::pointFromJson);
    const QPointF point1 = reader.value(point1Key, value_forms::pointFromJson);
    return { std::move(nodes), point0, point1 };
}

template <>
QJsonObject JsonCoding<model::GradientColorNode>::write(const model::GradientColorNode& node, const EncodingContext&)
{
    return { { colorKey, value_forms::colorJson(node.color) },
        { locationKey, model::float_json::jsonNumber(node.location) } };
}

template <> model::GradientColorNode JsonCoding<model::GradientColorNode>::read(const JsonObjectReader& reader)
{
    const QColor color = reader.value(colorKey, value_forms::colorFromJson);
    return { color, reader.floatNumber(locationKey) };
}

} // namespace codable
