#include <Model/Path.hpp>

#include <Model/JsonDecoding.hpp>

#include <QJsonArray>

namespace model {

namespace {
const QString nodesKey = QStringLiteral("nodes");
const QString isClosedKey = QStringLiteral("isClosed");
} // namespace

QJsonObject Path::toJson() const
{
    QJsonArray nodeArray;
    for (const Node& node : nodes) {
        nodeArray.append(node.toJson());
    }
    return { { nodesKey, nodeArray }, { isClosedKey, isClosed } };
}

Path Path::fromJson(const QJsonObject& json)
{
    const QJsonArray nodeArray = jsonArray(json, nodesKey);
    Path path;
    path.nodes.reserve(static_cast<std::size_t>(nodeArray.size()));
    for (const QJsonValue& value : nodeArray) {
        if (!value.isObject()) {
            throw JsonDecodingException(JsonDecodingError::typeMismatch, nodesKey);
        }
        path.nodes.push_back(Node::fromJson(value.toObject()));
    }
    path.isClosed = jsonBool(json, isClosedKey);
    return path;
}

} // namespace model
