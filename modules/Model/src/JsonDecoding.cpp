#include <Model/JsonDecoding.hpp>

#include <platform/errors/CaseTable.hpp>

#include <cmath>
#include <limits>

namespace model {

namespace {

QJsonValue required(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        throw JsonDecodingException(JsonDecodingError::keyNotFound, key);
    }
    return value;
}

} // namespace

PLUMO_DESCRIBED_CASES(JsonDecodingError, keyNotFound, typeMismatch, dataCorrupted)

double jsonNumber(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = required(json, key);
    if (!value.isDouble()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return value.toDouble();
}

float jsonFloat(const QJsonObject& json, const QString& key)
{
    const double number = jsonNumber(json, key);
    // Numbers up to half a unit in the last place above the largest float still round to it (its shortest
    // decimal form reads back above it); from there on they would round to infinity.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (std::isfinite(number) && std::abs(number) >= limit) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, key);
    }
    return static_cast<float>(number);
}

std::int64_t jsonInt64(const QJsonObject& json, const QString& key)
{
    const double number = jsonNumber(json, key);
    // Qt keeps whole numbers of the 64-bit range exactly, the ends of the range included (whose nearest doubles
    // lie outside it); a value is one when no default shows through.
    const QJsonValue value = json.value(key);
    const qint64 exact = value.toInteger(0);
    if (exact == value.toInteger(1)) {
        return exact;
    }
    // 2^63 itself is out of range; every double below it in magnitude converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || std::trunc(number) != number || number >= limit || number < -limit) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, key);
    }
    return static_cast<std::int64_t>(number);
}

bool jsonBool(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = required(json, key);
    if (!value.isBool()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return value.toBool();
}

QString jsonString(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = required(json, key);
    if (!value.isString()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return value.toString();
}

QJsonObject jsonObject(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = required(json, key);
    if (!value.isObject()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return value.toObject();
}

QJsonArray jsonArray(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = required(json, key);
    if (!value.isArray()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return value.toArray();
}

std::optional<QJsonObject> optionalJsonObject(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, key);
    }
    return value.toObject();
}

} // namespace model
