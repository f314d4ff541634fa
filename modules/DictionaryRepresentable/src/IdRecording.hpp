#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

#include "ValueForms.hpp"

namespace dictionary_representable {

// A fresh identifier for a value read under `old`, recorded as fresh -> old (replacing an entry of that key).
inline QUuid freshIdentifier(IdMap& idMap, const QUuid& old)
{
    const QUuid fresh = QUuid::createUuid();
    idMap.insert_or_assign(fresh, old);
    return fresh;
}

// The value when it lies within the bounds `isWithin` checks, else none: a value out of bounds reads as one that
// is not there, and the reader refuses it with the key's own error.
template <typename T, typename Within> std::optional<T> withinBounds(std::optional<T> value, Within&& isWithin)
{
    return value && isWithin(*value) ? std::move(value) : std::nullopt;
}

// Throws Exception(error) when the value is none.
template <typename Exception, typename T, typename Error> T requireValue(std::optional<T> value, Error error)
{
    if (!value) {
        throw Exception(error);
    }
    return std::move(*value);
}

// Throws Exception(error) unless the dictionary names its kind `type` under "type", as elements and compositions do.
template <typename Exception, typename Error>
void requireType(const Dictionary& dictionary, const QString& type, Error error)
{
    if (forms::string(dictionary, u"type") != type) {
        throw Exception(error);
    }
}

} // namespace dictionary_representable
