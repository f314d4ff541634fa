#pragma once

#include <Model/EnumCoding.hpp>
#include <Model/JsonDecoding.hpp>

#include <platform/errors/CaseTable.hpp>

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The case tables of the model's enumerations and the coding functions derived from them (declared with the
// macros of Model/EnumCoding.hpp). A table lists each case once, with its name and its columns: a raw value
// (the column `rawValue`, where it is not the case's name) and whatever else the enumeration keeps per case.
namespace model::enum_cases {

using platform::errors::caseTable;

// Columns of an enumeration whose raw value is a text other than the case's name.
struct TextRawValue {
    QStringView rawValue;
};

// Columns of an enumeration whose raw value is an integer.
struct IntegerRawValue {
    std::int64_t rawValue;
};

// Whether the table lists exactly the cases of `all`, in that order.
template <typename Table, typename E, std::size_t N>
constexpr bool listsInOrder(const Table& table, const std::array<E, N>& all)
{
    if (Table::size() != N) {
        return false;
    }
    for (std::size_t index = 0; index < N; ++index) {
        if (table.rows()[index].value != all[index]) {
            return false;
        }
    }
    return true;
}

// The case named exactly `text`.
template <typename Table> auto withName(const Table& table, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return table.fromName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

template <typename Table> QString nameText(const Table& table, auto value)
{
    const std::string_view name = table.name(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The case whose column `rawValue` equals `raw` exactly.
template <typename Table, typename Key> auto withRawValue(const Table& table, const Key& raw)
{
    using Columns = std::remove_cvref_t<decltype(table.rows()[0].columns)>;
    return table.fromColumn(&Columns::rawValue, raw);
}

// A case from its JSON text: typeMismatch for a non-text, dataCorrupted for a text that names no case.
template <typename E, typename Parse> E fromJsonText(const QJsonValue& json, Parse parse)
{
    if (!json.isString()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch);
    }
    const QString text = json.toString();
    const std::optional<E> value = parse(QStringView(text));
    if (!value) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted);
    }
    return *value;
}

// A case from its JSON integer: typeMismatch for a non-number or a fraction, dataCorrupted for a number that
// names no case.
template <typename E, typename Parse> E fromJsonInteger(const QJsonValue& json, Parse parse)
{
    if (!json.isDouble()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch);
    }
    const double number = json.toDouble();
    if (std::trunc(number) != number || std::abs(number) > 1e15) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted);
    }
    const std::optional<E> value = parse(static_cast<std::int64_t>(number));
    if (!value) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted);
    }
    return *value;
}

} // namespace model::enum_cases

// The raw value is the case's name.
#define PLUMO_DEFINE_NAME_RAW_VALUE(Enum, name, table)                                                                 \
    QString rawValue(Enum value)                                                                                       \
    {                                                                                                                  \
        return ::model::enum_cases::nameText(table, value);                                                            \
    }                                                                                                                  \
    std::optional<Enum> name##FromRawValue(QStringView raw)                                                            \
    {                                                                                                                  \
        return ::model::enum_cases::withName(table, raw);                                                              \
    }

// The raw value is the text column `rawValue`.
#define PLUMO_DEFINE_TEXT_RAW_VALUE(Enum, name, table)                                                                 \
    QString rawValue(Enum value)                                                                                       \
    {                                                                                                                  \
        return (table).columns(value).rawValue.toString();                                                             \
    }                                                                                                                  \
    std::optional<Enum> name##FromRawValue(QStringView raw)                                                            \
    {                                                                                                                  \
        return ::model::enum_cases::withRawValue(table, raw);                                                          \
    }

// The raw value is the integer column `rawValue`.
#define PLUMO_DEFINE_INTEGER_RAW_VALUE(Enum, name, table)                                                              \
    std::int64_t rawValue(Enum value)                                                                                  \
    {                                                                                                                  \
        return (table).columns(value).rawValue;                                                                        \
    }                                                                                                                  \
    std::optional<Enum> name##FromRawValue(std::int64_t raw)                                                           \
    {                                                                                                                  \
        return ::model::enum_cases::withRawValue(table, raw);                                                          \
    }

// The JSON form is the raw text (read through nameFromRawValue, which may take the text as QStringView or as an
// optional QString).
#define PLUMO_DEFINE_TEXT_JSON(Enum, name)                                                                             \
    QJsonValue toJson(Enum value)                                                                                      \
    {                                                                                                                  \
        return rawValue(value);                                                                                        \
    }                                                                                                                  \
    Enum name##FromJson(const QJsonValue& json)                                                                        \
    {                                                                                                                  \
        return ::model::enum_cases::fromJsonText<Enum>(                                                                \
            json, [](QStringView raw) { return name##FromRawValue(raw.toString()); });                                 \
    }

// The JSON form is the raw integer.
#define PLUMO_DEFINE_INTEGER_JSON(Enum, name)                                                                          \
    QJsonValue toJson(Enum value)                                                                                      \
    {                                                                                                                  \
        return static_cast<qint64>(rawValue(value));                                                                   \
    }                                                                                                                  \
    Enum name##FromJson(const QJsonValue& json)                                                                        \
    {                                                                                                                  \
        return ::model::enum_cases::fromJsonInteger<Enum>(                                                             \
            json, [](std::int64_t raw) { return name##FromRawValue(raw); });                                           \
    }

// Positions in the table's order.
#define PLUMO_DEFINE_POSITION(Enum, name, table)                                                                       \
    std::int64_t index(Enum value)                                                                                     \
    {                                                                                                                  \
        return (table).index(value).value_or(-1);                                                                      \
    }                                                                                                                  \
    std::optional<Enum> name##FromIndex(std::int64_t index)                                                            \
    {                                                                                                                  \
        return (table).fromIndex(index);                                                                               \
    }
