#include <Model/FloatPoint.hpp>

#include <Model/JsonDecoding.hpp>

namespace model {

QJsonObject FloatPoint::toJson() const
{
    return { { QStringLiteral("x"), x }, { QStringLiteral("y"), y } };
}

FloatPoint FloatPoint::fromJson(const QJsonObject& json)
{
    return { jsonFloat(json, QStringLiteral("x")), jsonFloat(json, QStringLiteral("y")) };
}

} // namespace model
