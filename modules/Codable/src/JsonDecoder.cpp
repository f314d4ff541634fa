#include <Codable/JsonDecoder.hpp>

#include "JsonCoding.hpp"

#include <QJsonDocument>
#include <QJsonParseError>

namespace codable {

JsonDecoder::JsonDecoder(const ElementKindDispatch& dispatch, JsonReadingLimits limits)
    : dispatch_(dispatch)
    , limits_(limits)
{
}

template <typename T> T JsonDecoder::decode(const QByteArray& json) const
{
    if (json.size() > limits_.maxBytes) {
        throw JsonCodingException(JsonCodingError::dataCorrupted,
            "the JSON text of " + std::to_string(json.size()) + " bytes is larger than the limit");
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw JsonCodingException(JsonCodingError::dataCorrupted,
            "not JSON at offset " + std::to_string(error.offset) + ": " + error.errorString().toStdString());
    }
    if (!document.isObject()) {
        throw JsonCodingException(JsonCodingError::typeMismatch, "the JSON text is not an object");
    }
    DecodingContext context(dispatch_, limits_);
    const JsonObjectReader reader(document.object(), context);
    return JsonCoding<T>::read(reader);
}

#define CODABLE_DEFINE_DECODE(T) template T JsonDecoder::decode<T>(const QByteArray&) const;
CODABLE_FOR_EACH_TYPE(CODABLE_DEFINE_DECODE)
#undef CODABLE_DEFINE_DECODE

} // namespace codable
