#pragma once

#include "JsonObjectReader.hpp"

#include <Codable/CodableTypes.hpp>
#include <Codable/JsonEncoder.hpp>

#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <type_traits>
#include <vector>

namespace codable {

// What every writer may consult: the encoder's user information.
struct EncodingContext {
    const UserInfo& userInfo;
};

// The JSON form of one type: `write` gives its object, `read` builds the value from an object reader. Each type's
// pair is defined in the source file of its form.
template <typename T> struct JsonCoding {
    static QJsonObject write(const T& value, const EncodingContext& context);
    static T read(const JsonObjectReader& reader);
};

#define CODABLE_DECLARE_CODING(T)                                                                                      \
    template <> QJsonObject JsonCoding<T>::write(const T& value, const EncodingContext& context);                      \
    template <> T JsonCoding<T>::read(const JsonObjectReader& reader);
CODABLE_FOR_EACH_TYPE(CODABLE_DECLARE_CODING)
#undef CODABLE_DECLARE_CODING

template <typename T> QJsonArray writeArray(const std::vector<T>& values, const EncodingContext& context)
{
    QJsonArray array;
    for (const T& value : values) {
        array.append(JsonCoding<T>::write(value, context));
    }
    return array;
}

// An optional member: left out when absent; enumerations in their JSON form, text and numbers as they are.
template <typename Value> void insertIfPresent(QJsonObject& json, const QString& key, const std::optional<Value>& value)
{
    if (!value) {
        return;
    }
    if constexpr (std::is_enum_v<Value>) {
        json.insert(key, model::toJson(*value));
    } else {
        json.insert(key, *value);
    }
}

// Readers of a nested value of a type with a JSON form, for the object reader's templates.
template <typename T> auto readAs()
{
    return [](const JsonObjectReader& reader) { return JsonCoding<T>::read(reader); };
}

} // namespace codable
