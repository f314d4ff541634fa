#pragma once

#include <platform/archive/PropertyList.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform::archive::detail {

// The common classes the reader decodes itself.
enum class BuiltInKind { array, dictionary, set, string, data, date, uuid, url, value, color };

struct BuiltInClass {
    BuiltInKind kind;
    std::vector<std::string> hierarchy; // the class first, then its superclasses
};

// nullptr for a name that is not a common class.
const BuiltInClass* findBuiltInClass(std::string_view name);

// The class hierarchy of an object stored as a bare property-list value (a string, data or a number).
const std::vector<std::string>& primitiveHierarchy(const PlistValue& entry);

} // namespace platform::archive::detail
