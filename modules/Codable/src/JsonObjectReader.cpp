#include "JsonObjectReader.hpp"

namespace codable {

JsonObjectReader::JsonObjectReader(QJsonObject object, DecodingContext& context)
    : object_(std::move(object))
    , context_(context)
{
}

QJsonObject JsonObjectReader::objectOf(const QJsonValue& json)
{
    if (!json.isObject()) {
        throw JsonCodingException(JsonCodingError::typeMismatch);
    }
    return json.toObject();
}

QJsonValue JsonObjectReader::required(const QString& key) const
{
    const QJsonValue json = object_.value(key);
    if (json.isUndefined()) {
        context_.fail(JsonCodingError::keyNotFound, key);
    }
    if (json.isNull()) {
        context_.fail(JsonCodingError::valueNotFound, key);
    }
    return json;
}

double JsonObjectReader::number(const QString& key) const
{
    return keyed(key, model::jsonNumber);
}

float JsonObjectReader::floatNumber(const QString& key) const
{
    return keyed(key, model::jsonFloat);
}

std::int64_t JsonObjectReader::integer(const QString& key) const
{
    return keyed(key, model::jsonInt64);
}

double JsonObjectReader::numberWithin(const QString& key, double low, double high) const
{
    const double value = number(key);
    if (!(value >= low && value <= high)) {
        context_.fail(JsonCodingError::dataCorrupted, key);
    }
    return value;
}

std::int64_t JsonObjectReader::integerWithin(const QString& key, std::int64_t low, std::int64_t high) const
{
    const std::int64_t value = integer(key);
    if (value < low || value > high) {
        context_.fail(JsonCodingError::dataCorrupted, key);
    }
    return value;
}

bool JsonObjectReader::boolean(const QString& key) const
{
    return keyed(key, model::jsonBool);
}

QString JsonObjectReader::string(const QString& key) const
{
    return keyed(key, model::jsonString);
}

std::optional<double> JsonObjectReader::optionalNumber(const QString& key) const
{
    const QJsonValue json = object_.value(key);
    return json.isUndefined() || json.isNull() ? std::nullopt : std::optional(number(key));
}

std::optional<bool> JsonObjectReader::optionalBoolean(const QString& key) const
{
    const QJsonValue json = object_.value(key);
    return json.isUndefined() || json.isNull() ? std::nullopt : std::optional(boolean(key));
}

std::optional<QString> JsonObjectReader::optionalString(const QString& key) const
{
    const QJsonValue json = object_.value(key);
    return json.isUndefined() || json.isNull() ? std::nullopt : std::optional(string(key));
}

} // namespace codable
