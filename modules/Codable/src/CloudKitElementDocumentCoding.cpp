#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Codable/CloudKitElementDocumentError.hpp>

namespace codable {

namespace {

const QString assetMapKey = QStringLiteral("assetMap");
const QString compositionDocumentKey = QStringLiteral("compositionDocument");
const QString drawingSequenceDocumentKey = QStringLiteral("drawingSequenceDocument");

// A map whose keys are not strings: key, value, key, value... in the map's order.
QJsonArray assetMapJson(const std::map<QUuid, QString>& assetMap)
{
    QJsonArray array;
    for (const auto& [id, name] : assetMap) {
        array.append(value_forms::uuidJson(id));
        array.append(name);
    }
    return array;
}

// An asset is a file beside the document: its name may lead nowhere else, nor end early at a NUL.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
}

std::map<QUuid, QString> assetMapFromJson(const JsonObjectReader& reader)
{
    return reader.value(assetMapKey, [&](const QJsonValue& json) {
        if (!json.isArray()) {
            throw JsonCodingException(JsonCodingError::typeMismatch);
        }
        const QJsonArray items = json.toArray();
        if (items.size() % 2 != 0) {
            throw JsonCodingException(JsonCodingError::dataCorrupted);
        }
        std::map<QUuid, QString> assetMap;
        DecodingContext& context = reader.context();
        for (qsizetype index = 0; index < items.size(); index += 2) {
            const QUuid id = [&] {
                auto guard = context.enter(index);
                return context.withPath([&] { return value_forms::uuidFromJson(items[index]); });
            }();
            auto guard = context.enter(index + 1);
            if (!items[index + 1].isString()) {
                context.fail(JsonCodingError::typeMismatch);
            }
            if (!isPlainFileName(items[index + 1].toString())) {
                context.fail(JsonCodingError::dataCorrupted);
            }
            // A repeated key: the later value replaces the earlier one.
            assetMap.insert_or_assign(id, items[index + 1].toString());
        }
        return assetMap;
    });
}

} // namespace

template <>
QJsonObject JsonCoding<model::CloudKitElementDocument>::write(
    const model::CloudKitElementDocument& document, const EncodingContext& context)
{
    QJsonObject json { { assetMapKey, assetMapJson(document.assetMap) } };
    const model::ElementDocument* elementDocument = document.elementDocument.get();
    if (const auto* composition
        = dynamic_cast<const model::ElementDocumentValue<model::CompositionDocument>*>(elementDocument)) {
        json.insert(
            compositionDocumentKey, JsonCoding<model::CompositionDocument>::write(composition->document(), context));
    } else if (const auto* drawing
        = dynamic_cast<const model::ElementDocumentValue<model::DrawingSequenceDocument>*>(elementDocument)) {
        json.insert(drawingSequenceDocumentKey,
            JsonCoding<model::DrawingSequenceDocument>::write(drawing->document(), context));
    } else {
        throw CloudKitElementDocumentException(CloudKitElementDocumentError::elementDocumentNotEncodable);
    }
    return json;
}

template <>
model::CloudKitElementDocument JsonCoding<model::CloudKitElementDocument>::read(const JsonObjectReader& reader)
{
    model::CloudKitElementDocument document { assetMapFromJson(reader), nullptr };
    // The composition document wins: the drawing-sequence document is then not looked at, even when malformed.
    if (std::optional<model::CompositionDocument> composition
        = reader.optionalObject(compositionDocumentKey, readAs<model::CompositionDocument>())) {
        document.elementDocument = model::makeElementDocument(std::move(*composition));
    } else if (std::optional<model::DrawingSequenceDocument> drawing
        = reader.optionalObject(drawingSequenceDocumentKey, readAs<model::DrawingSequenceDocument>())) {
        document.elementDocument = model::makeElementDocument(std::move(*drawing));
    } else {
        throw CloudKitElementDocumentException(CloudKitElementDocumentError::elementDocumentNotDecodable);
    }
    return document;
}

} // namespace codable
