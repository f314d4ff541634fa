#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Declarations of the coding functions the enumerations of the model offer, named after the enumeration (`name`
// is its name in lower camel case). Each enumeration's cases are declared once, in a case table next to its
// definitions, from which these functions are all derived.

// rawValue(E) as text, and nameFromRawValue(QStringView), which matches the text exactly (case-sensitive).
#define PLUMO_DECLARE_TEXT_RAW_VALUE(Enum, name)                                                                       \
    [[nodiscard]] QString rawValue(Enum value);                                                                        \
    [[nodiscard]] std::optional<Enum> name##FromRawValue(QStringView rawValue)

// rawValue(E) as an integer, and nameFromRawValue(std::int64_t).
#define PLUMO_DECLARE_INTEGER_RAW_VALUE(Enum, name)                                                                    \
    [[nodiscard]] std::int64_t rawValue(Enum value);                                                                   \
    [[nodiscard]] std::optional<Enum> name##FromRawValue(std::int64_t rawValue)

// toJson(E), the raw value, and nameFromJson(const QJsonValue&), which throws JsonDecodingException:
// typeMismatch for a value of another JSON type (or a fraction where an integer is due), dataCorrupted for a raw
// value that names no case.
#define PLUMO_DECLARE_JSON(Enum, name)                                                                                 \
    [[nodiscard]] QJsonValue toJson(Enum value);                                                                       \
    [[nodiscard]] Enum name##FromJson(const QJsonValue& json)

// index(E), the case's position in the list of all cases, and nameFromIndex(std::int64_t).
#define PLUMO_DECLARE_POSITION(Enum, name)                                                                             \
    [[nodiscard]] std::int64_t index(Enum value);                                                                      \
    [[nodiscard]] std::optional<Enum> name##FromIndex(std::int64_t index)
