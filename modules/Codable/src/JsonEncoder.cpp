#include <Codable/JsonEncoder.hpp>

#include "CodingPath.hpp"
#include "JsonCoding.hpp"

#include <QJsonDocument>

#include <cmath>

namespace codable {

namespace {

// Refuses the first number that is not finite (JSON has no form for it; the text would say null), naming where.
void requireFinite(const QJsonValue& value, CodingPath& path)
{
    if (value.isDouble() && !std::isfinite(value.toDouble())) {
        throw JsonCodingException(JsonCodingError::invalidValue, path.text());
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            CodingPath::Guard guard(path, index);
            requireFinite(array[index], path);
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            CodingPath::Guard guard(path, member.key());
            requireFinite(member.value(), path);
        }
    }
}

} // namespace

template <typename T> QByteArray JsonEncoder::encode(const T& value) const
{
    const QJsonObject json = JsonCoding<T>::write(value, EncodingContext { userInfo });
    CodingPath path;
    requireFinite(json, path);
    return QJsonDocument(json).toJson(prettyPrinted ? QJsonDocument::Indented : QJsonDocument::Compact);
}

#define CODABLE_DEFINE_ENCODE(T) template QByteArray JsonEncoder::encode<T>(const T&) const;
CODABLE_FOR_EACH_TYPE(CODABLE_DEFINE_ENCODE)
#undef CODABLE_DEFINE_ENCODE

} // namespace codable
