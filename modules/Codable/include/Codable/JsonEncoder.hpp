#pragma once

#include <Codable/CodableTypes.hpp>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>

namespace codable {

// The user-information key that asks for drawings to be written with their elements; its value must be the
// Boolean true.
inline const QString encodeDrawingDataKey = QStringLiteral("encodeDrawingData");

// Settings that the caller of an encoder hands to every value it writes.
using UserInfo = std::map<QString, QVariant>;

// Writes values of the JSON form as UTF-8 JSON text through Qt's JSON classes (QJsonDocument): integers are written
// as integers, other numbers in their shortest form that reads back to the same value. Keys are always sorted;
// `prettyPrinted` chooses indented text over compact text. Throws JsonCodingException (invalidValue, naming the key
// path) when a number is not finite, and CloudKitElementDocumentException for a document of no known kind; nothing is
// written then.
class JsonEncoder {
public:
    UserInfo userInfo;
    bool prettyPrinted = true;

    template <typename T> [[nodiscard]] QByteArray encode(const T& value) const;
};

#define CODABLE_DECLARE_ENCODE(T) extern template QByteArray JsonEncoder::encode<T>(const T&) const;
CODABLE_FOR_EACH_TYPE(CODABLE_DECLARE_ENCODE)
#undef CODABLE_DECLARE_ENCODE

} // namespace codable
