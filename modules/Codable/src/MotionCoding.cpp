#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Model/FloatJson.hpp>

namespace codable {

namespace rm = rendering_model;
using model::float_json::jsonNumber;

namespace {

const QString anchorKey = QStringLiteral("anchor");
const QString extraKey = QStringLiteral("extra");
const QString opacityKey = QStringLiteral("opacity");
const QString pathKey = QStringLiteral("path");
const QString rateKey = QStringLiteral("rate");
const QString rotationKey = QStringLiteral("rotation");
const QString scaleKey = QStringLiteral("scale");
const QString styleKey = QStringLiteral("style");
const QString tickKey = QStringLiteral("tick");
const QString keyframesKey = QStringLiteral("keyframes");
const QString mirroredKey = QStringLiteral("mirrored");
const QString nodesKey = QStringLiteral("nodes");
const QString locationKey = QStringLiteral("location");

void writePath(QJsonObject& json, const std::optional<platform::geometry::Path>& path, const EncodingContext& context)
{
    if (const std::optional<CodableCGPath> codable = CodableCGPath::make(path)) {
        json.insert(pathKey, JsonCoding<CodableCGPath>::write(*codable, context));
    }
}

std::optional<platform::geometry::Path> readPath(const JsonObjectReader& reader)
{
    const std::optional<CodableCGPath> codable = reader.optionalObject(pathKey, readAs<CodableCGPath>());
    return codable ? std::optional(codable->cgPath()) : std::nullopt;
}

} // namespace

template <>
QJsonObject JsonCoding<rm::KeyframePointer>::write(const rm::KeyframePointer& keyframe, const EncodingContext& context)
{
    QJsonObject json {
        { tickKey, static_cast<qint64>(keyframe->tick()) },
        { anchorKey, value_forms::pointJson(keyframe->anchor()) },
        { rotationKey, jsonNumber(keyframe->rotation()) },
        { scaleKey, value_forms::pointJson(keyframe->scale()) },
        { opacityKey, jsonNumber(keyframe->opacity()) },
        { styleKey, rm::toJson(keyframe->rotationStyle()) },
        { extraKey, static_cast<qint64>(keyframe->extraRotations()) },
        { rateKey, jsonNumber(keyframe->rate()) },
    };
    writePath(json, keyframe->path(), context);
    return json;
}

template <> rm::KeyframePointer JsonCoding<rm::KeyframePointer>::read(const JsonObjectReader& reader)
{
    const QPointF anchor = reader.value(anchorKey, value_forms::pointFromJson);
    const std::int64_t extraRotations = reader.integer(extraKey);
    const float opacity = reader.floatNumber(opacityKey);
    std::optional<platform::geometry::Path> path = readPath(reader);
    const float rate = reader.floatNumber(rateKey);
    const float rotation = reader.floatNumber(rotationKey);
    const QPointF scale = reader.value(scaleKey, value_forms::pointFromJson);
    const rm::KeyframeRotationStyle style = reader.value(styleKey, rm::keyframeRotationStyleFromJson);
    const std::int64_t tick = reader.integer(tickKey);
    return rm::Keyframe::make(tick, anchor, rotation, scale, opacity, std::move(path), style, extraRotations, rate);
}

template <>
QJsonObject JsonCoding<rm::KeyframeRenderingModel>::write(
    const rm::KeyframeRenderingModel& model, const EncodingContext& context)
{
    return { { keyframesKey, writeArray(model.keyframes(), context) } };
}

template <> rm::KeyframeRenderingModel JsonCoding<rm::KeyframeRenderingModel>::read(const JsonObjectReader& reader)
{
    // Kept in the written order: no sorting, checking or merging of ticks.
    return rm::KeyframeRenderingModel(reader.objectArray(keyframesKey, readAs<rm::KeyframePointer>()));
}

template <>
QJsonObject JsonCoding<rm::SegmentedNodePointer>::write(
    const rm::SegmentedNodePointer& node, const EncodingContext& context)
{
    QJsonObject json {
        { tickKey, static_cast<qint64>(node->tick()) },
        { locationKey, value_forms::pointJson(node->location()) },
        { opacityKey, jsonNumber(node->opacity()) },
        { rotationKey, node->rotation() },
        { scaleKey, value_forms::pointJson(node->scale()) },
    };
    writePath(json, node->path(), context);
    return json;
}

template <> rm::SegmentedNodePointer JsonCoding<rm::SegmentedNodePointer>::read(const JsonObjectReader& reader)
{
    const QPointF location = reader.value(locationKey, value_forms::pointFromJson);
    const float opacity = reader.floatNumber(opacityKey);
    std::optional<platform::geometry::Path> path = readPath(reader);
    const double rotation = reader.number(rotationKey);
    const QPointF scale = reader.value(scaleKey, value_forms::pointFromJson);
    const std::int64_t tick = reader.integer(tickKey);
    return rm::SegmentedRenderingModelNode::make(tick, location, rotation, scale, opacity, std::move(path));
}

template <>
QJsonObject JsonCoding<rm::SegmentedRenderingModel>::write(
    const rm::SegmentedRenderingModel& model, const EncodingContext& context)
{
    // The version and the duration are not written: a read model takes a fresh version and its last node's tick.
    return { { anchorKey, value_forms::pointJson(model.anchor()) }, { mirroredKey, model.mirrored() },
        { nodesKey, writeArray(model.nodes(), context) } };
}

template <> rm::SegmentedRenderingModel JsonCoding<rm::SegmentedRenderingModel>::read(const JsonObjectReader& reader)
{
    const QPointF anchor = reader.value(anchorKey, value_forms::pointFromJson);
    const bool mirrored = reader.boolean(mirroredKey);
    std::vector<rm::SegmentedNodePointer> nodes = reader.objectArray(nodesKey, readAs<rm::SegmentedNodePointer>());
    return rm::SegmentedRenderingModel(anchor, mirrored, std::move(nodes));
}

} // namespace codable
