#include <Common/ColorComponents.hpp>

#include <platform/errors/CaseTable.hpp>

#include <array>
#include <utility>

namespace common {

namespace {

double number(const QJsonObject& json, const QString& key)
{
    const auto value = json.constFind(key);
    if (value == json.constEnd()) {
        throw ColorJsonException(ColorJsonError::keyNotFound, key);
    }
    if (!value->isDouble()) {
        throw ColorJsonException(ColorJsonError::typeMismatch, key);
    }
    return value->toDouble();
}

} // namespace

PLUMO_DESCRIBED_CASES(ColorJsonError, keyNotFound, typeMismatch)

QJsonObject RGBA::toJson() const
{
    return { { QStringLiteral("red"), red }, { QStringLiteral("green"), green }, { QStringLiteral("blue"), blue },
        { QStringLiteral("alpha"), alpha } };
}

RGBA RGBA::fromJson(const QJsonObject& json)
{
    return { number(json, QStringLiteral("red")), number(json, QStringLiteral("green")),
        number(json, QStringLiteral("blue")), number(json, QStringLiteral("alpha")) };
}

QJsonObject HSLA::toJson() const
{
    return { { QStringLiteral("hue"), hue }, { QStringLiteral("saturation"), saturation },
        { QStringLiteral("lightness"), lightness }, { QStringLiteral("alpha"), alpha } };
}

HSLA HSLA::fromJson(const QJsonObject& json)
{
    return { number(json, QStringLiteral("hue")), number(json, QStringLiteral("saturation")),
        number(json, QStringLiteral("lightness")), number(json, QStringLiteral("alpha")) };
}

} // namespace common
