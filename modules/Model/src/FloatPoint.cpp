#include <Model/FloatPoint.hpp>

#include <Model/JsonDecoding.hpp>

#include <Model/FloatJson.hpp>

namespace model {

QJsonObject FloatPoint::toJson() const
{
    return { { QStringLiteral("x"), float_json::jsonNumber(x) }, { QStringLiteral("y"), float_json::jsonNumber(y) } };
}

FloatPoint FloatPoint::fromJson(const QJsonObject& json)
{
    return { jsonFloat(json, QStringLiteral("x")), jsonFloat(json, QStringLiteral("y")) };
}

} // namespace model
