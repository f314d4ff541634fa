#pragma once

#include "DecodingContext.hpp"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace codable {

// Typed reads of the keys of one JSON object. A required key that is missing fails with keyNotFound, one that
// holds null with valueNotFound; an optional key that is missing or null gives none. Every failure names the key
// path.
class JsonObjectReader {
public:
    JsonObjectReader(QJsonObject object, DecodingContext& context);

    [[nodiscard]] DecodingContext& context() const { return context_; }
    [[nodiscard]] const QJsonObject& object() const { return object_; }

    // The key is there, whatever it holds (null included).
    [[nodiscard]] bool containsKey(const QString& key) const { return object_.contains(key); }

    [[nodiscard]] double number(const QString& key) const;
    [[nodiscard]] float floatNumber(const QString& key) const;
    [[nodiscard]] std::int64_t integer(const QString& key) const;
    [[nodiscard]] bool boolean(const QString& key) const;
    [[nodiscard]] QString string(const QString& key) const;

    // Required values that must lie within [low, high]; dataCorrupted at the key for one outside.
    [[nodiscard]] double numberWithin(const QString& key, double low, double high) const;
    [[nodiscard]] std::int64_t integerWithin(const QString& key, std::int64_t low, std::int64_t high) const;

    [[nodiscard]] std::optional<double> optionalNumber(const QString& key) const;
    [[nodiscard]] std::optional<bool> optionalBoolean(const QString& key) const;
    [[nodiscard]] std::optional<QString> optionalString(const QString& key) const;

    // A required value read by `read(const QJsonValue&)`, inside the key.
    template <typename Read> auto value(const QString& key, Read&& read) const
    {
        const QJsonValue json = required(key);
        auto guard = context_.enter(key);
        return context_.withPath([&] { return read(json); });
    }

    template <typename Read> auto optionalValue(const QString& key, Read&& read) const
    {
        using Result = std::invoke_result_t<Read, const QJsonValue&>;
        const QJsonValue json = object_.value(key);
        if (json.isUndefined() || json.isNull()) {
            return std::optional<Result>();
        }
        auto guard = context_.enter(key);
        return std::optional<Result>(context_.withPath([&] { return read(json); }));
    }

    // A required object read by `read(JsonObjectReader&)`.
    template <typename Read> auto object(const QString& key, Read&& read) const
    {
        return value(key, [&](const QJsonValue& json) { return readObject(json, read); });
    }

    template <typename Read> auto optionalObject(const QString& key, Read&& read) const
    {
        return optionalValue(key, [&](const QJsonValue& json) { return readObject(json, read); });
    }

    // A required array whose items are read by `read(const QJsonValue&)`, each inside its position.
    template <typename Read> auto array(const QString& key, Read&& read) const
    {
        return value(key, [&](const QJsonValue& json) { return readArray(json, read); });
    }

    template <typename Read> auto optionalArray(const QString& key, Read&& read) const
    {
        return optionalValue(key, [&](const QJsonValue& json) { return readArray(json, read); });
    }

    // An array of objects, each read by `read(JsonObjectReader&)`.
    template <typename Read> auto objectArray(const QString& key, Read&& read) const
    {
        return array(key, [&](const QJsonValue& json) { return readObject(json, read); });
    }

    template <typename Read> auto optionalObjectArray(const QString& key, Read&& read) const
    {
        return optionalArray(key, [&](const QJsonValue& json) { return readObject(json, read); });
    }

    // Objects read by one of the model's own JSON readers, `fromJson(const QJsonObject&)`.
    template <typename FromJson> auto modelObject(const QString& key, FromJson&& fromJson) const
    {
        return value(key, [&](const QJsonValue& json) { return fromJson(objectOf(json)); });
    }

    template <typename FromJson> auto optionalModelObject(const QString& key, FromJson&& fromJson) const
    {
        return optionalValue(key, [&](const QJsonValue& json) { return fromJson(objectOf(json)); });
    }

    template <typename FromJson> auto modelObjectArray(const QString& key, FromJson&& fromJson) const
    {
        return array(key, [&](const QJsonValue& json) { return fromJson(objectOf(json)); });
    }

    template <typename FromJson> auto optionalModelObjectArray(const QString& key, FromJson&& fromJson) const
    {
        return optionalArray(key, [&](const QJsonValue& json) { return fromJson(objectOf(json)); });
    }

    // An object as the JSON value `json`, read inside the current path.
    template <typename Read> auto readObject(const QJsonValue& json, Read&& read) const
    {
        JsonObjectReader nested(objectOf(json), context_);
        return read(nested);
    }

    // The object a value holds; typeMismatch for any other value.
    [[nodiscard]] static QJsonObject objectOf(const QJsonValue& json);

    template <typename Read> auto readArray(const QJsonValue& json, Read&& read) const
    {
        using Item = std::invoke_result_t<Read, const QJsonValue&>;
        if (!json.isArray()) {
            throw JsonCodingException(JsonCodingError::typeMismatch);
        }
        const QJsonArray items = json.toArray();
        std::vector<Item> result;
        result.reserve(static_cast<std::size_t>(items.size()));
        for (qsizetype index = 0; index < items.size(); ++index) {
            auto guard = context_.enter(index);
            result.push_back(context_.withPath([&] { return read(items[index]); }));
        }
        return result;
    }

private:
    // The value under a required key: keyNotFound when missing, valueNotFound when null.
    [[nodiscard]] QJsonValue required(const QString& key) const;
    // Runs one of the model's keyed readers on this object, inside the key.
    template <typename Read> auto keyed(const QString& key, Read&& read) const
    {
        [[maybe_unused]] const QJsonValue present = required(key);
        return context_.withPath([&] { return read(object_, key); });
    }

    QJsonObject object_;
    DecodingContext& context_;
};

} // namespace codable
