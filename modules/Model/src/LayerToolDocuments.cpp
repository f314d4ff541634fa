#include <Model/LayerToolDocuments.hpp>

#include <Model/JsonDecoding.hpp>

#include <Model/FloatJson.hpp>

namespace model {

namespace {

const QString isConstrainedKey = QStringLiteral("isConstrained");
const QString ellipseOpacityKey = QStringLiteral("ellipseOpacity");
const QString eraseInsetKey = QStringLiteral("eraseInset");
const QString eraseOpacityKey = QStringLiteral("eraseOpacity");
const QString eraseSizeKey = QStringLiteral("eraseSize");
const QString paintInsetKey = QStringLiteral("paintInset");
const QString paintOpacityKey = QStringLiteral("paintOpacity");
const QString paintSizeKey = QStringLiteral("paintSize");
const QString rectangleOpacityKey = QStringLiteral("rectangleOpacity");
const QString selectedToolKey = QStringLiteral("selectedTool");
const QString wandSensitivityKey = QStringLiteral("wandSensitivity");
const QString cropDocumentKey = QStringLiteral("cropDocument");
const QString maskDocumentKey = QStringLiteral("maskDocument");

MaskToolType maskToolType(const QJsonObject& json, const QString& key)
{
    const auto tool = maskToolTypeFromRawValue(jsonInt64(json, key));
    if (!tool) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, key);
    }
    return *tool;
}

} // namespace

QJsonObject CropDocument::toJson() const
{
    return { { isConstrainedKey, isConstrained } };
}

CropDocument CropDocument::fromJson(const QJsonObject& json)
{
    return { jsonBool(json, isConstrainedKey) };
}

void MaskDocument::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combineAll(
        ellipseOpacity, eraseInset, eraseOpacity, eraseSize, paintInset, paintOpacity, paintSize, rectangleOpacity);
    model::hash(hasher, selectedTool);
    hasher.combine(wandSensitivity);
}

QJsonObject MaskDocument::toJson() const
{
    return {
        { ellipseOpacityKey, float_json::jsonNumber(ellipseOpacity) },
        { eraseInsetKey, eraseInset },
        { eraseOpacityKey, float_json::jsonNumber(eraseOpacity) },
        { eraseSizeKey, float_json::jsonNumber(eraseSize) },
        { paintInsetKey, paintInset },
        { paintOpacityKey, float_json::jsonNumber(paintOpacity) },
        { paintSizeKey, float_json::jsonNumber(paintSize) },
        { rectangleOpacityKey, float_json::jsonNumber(rectangleOpacity) },
        { selectedToolKey, model::toJson(selectedTool) },
        { wandSensitivityKey, float_json::jsonNumber(wandSensitivity) },
    };
}

MaskDocument MaskDocument::fromJson(const QJsonObject& json)
{
    return {
        .ellipseOpacity = jsonFloat(json, ellipseOpacityKey),
        .eraseInset = jsonBool(json, eraseInsetKey),
        .eraseOpacity = jsonFloat(json, eraseOpacityKey),
        .eraseSize = jsonFloat(json, eraseSizeKey),
        .paintInset = jsonBool(json, paintInsetKey),
        .paintOpacity = jsonFloat(json, paintOpacityKey),
        .paintSize = jsonFloat(json, paintSizeKey),
        .rectangleOpacity = jsonFloat(json, rectangleOpacityKey),
        .selectedTool = maskToolType(json, selectedToolKey),
        .wandSensitivity = jsonFloat(json, wandSensitivityKey),
    };
}

QJsonObject ToolDocument::toJson() const
{
    QJsonObject json;
    if (cropDocument) {
        json.insert(cropDocumentKey, cropDocument->toJson());
    }
    if (maskDocument) {
        json.insert(maskDocumentKey, maskDocument->toJson());
    }
    return json;
}

ToolDocument ToolDocument::fromJson(const QJsonObject& json)
{
    ToolDocument document;
    if (const auto crop = optionalJsonObject(json, cropDocumentKey)) {
        document.cropDocument = CropDocument::fromJson(*crop);
    }
    if (const auto mask = optionalJsonObject(json, maskDocumentKey)) {
        document.maskDocument = MaskDocument::fromJson(*mask);
    }
    return document;
}

} // namespace model
