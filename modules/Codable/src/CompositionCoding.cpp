#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

namespace codable {

namespace {

const QString canvasFrameKey = QStringLiteral("canvasFrame");
const QString composedElementsKey = QStringLiteral("composedElements");
const QString idKey = QStringLiteral("id");
const QString propGuidKey = QStringLiteral("propGuid");
const QString drawingsKey = QStringLiteral("drawings");
const QString framesPerSecondKey = QStringLiteral("framesPerSecond");
const QString strideKey = QStringLiteral("stride");

} // namespace

template <>
QJsonObject JsonCoding<model::Composition>::write(const model::Composition& composition, const EncodingContext& context)
{
    QJsonObject json { { canvasFrameKey, value_forms::rectJson(composition.canvasFrame) },
        { composedElementsKey, writeArray(composition.composedElements, context) },
        { idKey, value_forms::uuidJson(composition.id()) } };
    insertIfPresent(json, propGuidKey, composition.propGuid);
    return json;
}

template <> model::Composition JsonCoding<model::Composition>::read(const JsonObjectReader& reader)
{
    const QRectF canvasFrame = reader.value(canvasFrameKey, value_forms::rectFromJson);
    std::vector<model::ComposedElement> layers
        = reader.objectArray(composedElementsKey, readAs<model::ComposedElement>());
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    // The composition orders the layers (layer index, then start tick) and derives its duration.
    return model::Composition(canvasFrame, std::move(layers), id, reader.optionalString(propGuidKey));
}

template <>
QJsonObject JsonCoding<model::DrawingSequence>::write(
    const model::DrawingSequence& sequence, const EncodingContext& context)
{
    QJsonObject json { { idKey, value_forms::uuidJson(sequence.id()) },
        { framesPerSecondKey, static_cast<qint64>(sequence.framesPerSecond) },
        { strideKey, value_forms::offsetJson(sequence.stride) },
        { drawingsKey, writeArray(sequence.drawings, context) } };
    insertIfPresent(json, propGuidKey, sequence.propGuid);
    return json;
}

template <> model::DrawingSequence JsonCoding<model::DrawingSequence>::read(const JsonObjectReader& reader)
{
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    const std::int64_t framesPerSecond = reader.integer(framesPerSecondKey);
    std::optional<QString> propGuid = reader.optionalString(propGuidKey);
    const platform::geometry::Offset stride = reader.value(strideKey, value_forms::offsetFromJson);
    std::vector<model::Drawing> drawings = reader.objectArray(drawingsKey, readAs<model::Drawing>());
    // Frame count, rate and stride are taken as they stand.
    return model::DrawingSequence(id, std::move(drawings), framesPerSecond, std::move(propGuid), stride);
}

} // namespace codable
