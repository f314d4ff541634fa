#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

namespace dictionary_representable {

// A fresh identifier for a value read under `old`, recorded as fresh -> old (replacing an entry of that key).
inline QUuid freshIdentifier(IdMap& idMap, const QUuid& old)
{
    const QUuid fresh = QUuid::createUuid();
    idMap.insert_or_assign(fresh, old);
    return fresh;
}

// Throws Exception(error) when the value is none.
template <typename Exception, typename T, typename Error> T requireValue(std::optional<T> value, Error error)
{
    if (!value) {
        throw Exception(error);
    }
    return std::move(*value);
}

} // namespace dictionary_representable
