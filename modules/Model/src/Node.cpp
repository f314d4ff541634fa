#include <Model/Node.hpp>

#include <Model/JsonDecoding.hpp>

namespace model {

namespace {

const QString pointKey = QStringLiteral("point");
const QString inHandleKey = QStringLiteral("inHandle");
const QString outHandleKey = QStringLiteral("outHandle");

std::optional<FloatPoint> optionalPoint(const QJsonObject& json, const QString& key)
{
    const std::optional<QJsonObject> object = optionalJsonObject(json, key);
    return object ? std::optional(FloatPoint::fromJson(*object)) : std::nullopt;
}

} // namespace

QJsonObject Node::toJson() const
{
    QJsonObject json { { pointKey, point.toJson() } };
    if (inHandle) {
        json.insert(inHandleKey, inHandle->toJson());
    }
    if (outHandle) {
        json.insert(outHandleKey, outHandle->toJson());
    }
    return json;
}

Node Node::fromJson(const QJsonObject& json)
{
    return { FloatPoint::fromJson(jsonObject(json, pointKey)), optionalPoint(json, inHandleKey),
        optionalPoint(json, outHandleKey) };
}

} // namespace model
