#pragma once

#include <platform/errors/CodedException.hpp>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace model {

// Why a JSON form could not be read: a required key is missing, a value has the wrong JSON type, or a value
// of the right type is out of range for its field.
enum class JsonDecodingError { keyNotFound, typeMismatch, dataCorrupted };

[[nodiscard]] std::string describe(JsonDecodingError error);

// Thrown by the JSON readers of the model, with the key as detail; a failure of a nested value fails the
// enclosing document.
using JsonDecodingException = platform::errors::CodedException<JsonDecodingError>;

// Required values of a keyed JSON object. Each throws keyNotFound when the key is missing (or null, which
// has no value to read) and typeMismatch when the value is of another JSON type.
double jsonNumber(const QJsonObject& json, const QString& key);
// A number that a 32-bit float can hold (NaN and the infinities included); a larger magnitude is dataCorrupted.
float jsonFloat(const QJsonObject& json, const QString& key);
// A whole number within the 64-bit range; a fraction or a larger magnitude is dataCorrupted.
std::int64_t jsonInt64(const QJsonObject& json, const QString& key);
bool jsonBool(const QJsonObject& json, const QString& key);
QString jsonString(const QJsonObject& json, const QString& key);
QJsonObject jsonObject(const QJsonObject& json, const QString& key);
QJsonArray jsonArray(const QJsonObject& json, const QString& key);

// An optional object: a missing key or null gives nothing; any other non-object value is typeMismatch.
std::optional<QJsonObject> optionalJsonObject(const QJsonObject& json, const QString& key);

} // namespace model
