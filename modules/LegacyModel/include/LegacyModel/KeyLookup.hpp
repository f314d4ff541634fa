#pragma once

#include <LegacyModel/LegacyRecord.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QString>

#include <functional>

namespace legacy_model::detail {

// The values of one object by key, whichever form it came in.
using KeyLookup = std::function<const platform::archive::ArchiveObject*(const QString& key)>;

[[nodiscard]] inline KeyLookup lookupIn(const platform::archive::ObjectDictionary& dictionary)
{
    return [&dictionary](const QString& key) { return dictionary.find(key); };
}

[[nodiscard]] inline KeyLookup lookupIn(const LegacyRecord& record)
{
    return [&record](const QString& key) { return record.attribute(key); };
}

} // namespace legacy_model::detail
