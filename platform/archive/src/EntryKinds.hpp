#pragma once

#include <platform/archive/PropertyList.hpp>

#include <QStringView>

#include <cstdint>
#include <string>

namespace platform::archive::detail {

// The kind of a property-list value in words ("a string", "an integer" ...), for messages that say what was
// found where something else was expected.
std::string kindName(const PlistValue& value);

template <typename T> const char* expectedKindName()
{
    if constexpr (std::is_same_v<T, bool>) {
        return "a Boolean";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "an integer";
    } else if constexpr (std::is_same_v<T, double>) {
        return "a real number";
    } else if constexpr (std::is_same_v<T, QString>) {
        return "a string";
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return "data";
    } else if constexpr (std::is_same_v<T, PlistDate>) {
        return "a date";
    } else if constexpr (std::is_same_v<T, PlistUid>) {
        return "a reference";
    } else if constexpr (std::is_same_v<T, PlistArray>) {
        return "an array";
    } else {
        static_assert(std::is_same_v<T, PlistDictionary>);
        return "a dictionary";
    }
}

// "\"key\" is missing", or "\"key\" is an integer, not a string".
std::string entryProblem(QStringView key, const PlistValue* found, const char* expected);

} // namespace platform::archive::detail
