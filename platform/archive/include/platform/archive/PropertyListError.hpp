#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::archive {

// Why bytes could not be read or written as a property list.
enum class PropertyListError {
    tooLarge, // more bytes than the reader accepts
    notAPropertyList, // neither a binary nor an XML property list
    malformed, // the structure is damaged (offsets, lengths, references)
    tooDeep, // containers nested deeper than the limit
    tooManyObjects, // more values than the limit, counting shared references once per use
    unsupportedValue, // a value the format cannot hold (a date out of range, a non-text key, a NUL in a string)
};

// "PropertyListError.<case>".
std::string describe(PropertyListError error);

using PropertyListException = platform::errors::CodedException<PropertyListError>;

} // namespace platform::archive
