#pragma once

#include <Model/JsonDecoding.hpp>

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// Lookups shared by the enumerations of the model: cases by position, by raw value and from their JSON form.
namespace model::enum_cases {

template <typename E, std::size_t N> std::int64_t positionOf(const std::array<E, N>& all, E value)
{
    return std::find(all.begin(), all.end(), value) - all.begin();
}

template <typename E, std::size_t N> std::optional<E> caseAt(const std::array<E, N>& all, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(N)) {
        return std::nullopt;
    }
    return all[static_cast<std::size_t>(index)];
}

// The case whose raw value (rawOf(case)) equals `raw` exactly.
template <typename E, std::size_t N, typename Raw, typename RawOf>
std::optional<E> caseWithRawValue(const std::array<E, N>& all, const Raw& raw, RawOf rawOf)
{
    for (const E value : all) {
        if (rawOf(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

// A case from its JSON text: typeMismatch for a non-text, dataCorrupted for a text that names no case.
template <typename E, typename Parse> E fromJsonText(const QJsonValue& json, Parse parse)
{
    if (!json.isString()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, {});
    }
    const QString text = json.toString();
    const std::optional<E> value = parse(QStringView(text));
    if (!value) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, {});
    }
    return *value;
}

// A case from its JSON integer: typeMismatch for a non-number or a fraction, dataCorrupted for a number that
// names no case.
template <typename E, typename Parse> E fromJsonInteger(const QJsonValue& json, Parse parse)
{
    if (!json.isDouble()) {
        throw JsonDecodingException(JsonDecodingError::typeMismatch, {});
    }
    const double number = json.toDouble();
    if (std::trunc(number) != number || std::abs(number) > 1e15) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, {});
    }
    const std::optional<E> value = parse(static_cast<std::int64_t>(number));
    if (!value) {
        throw JsonDecodingException(JsonDecodingError::dataCorrupted, {});
    }
    return *value;
}

} // namespace model::enum_cases
