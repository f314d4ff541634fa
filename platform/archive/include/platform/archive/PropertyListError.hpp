#pragma once

#include <stdexcept>
#include <string>

namespace platform::archive {

// Why bytes could not be read or written as a property list.
enum class PropertyListError {
    tooLarge, // more bytes than the reader accepts
    notAPropertyList, // neither a binary nor an XML property list
    malformed, // the structure is damaged (offsets, lengths, references)
    tooDeep, // containers nested deeper than the limit
    tooManyObjects, // more values than the limit, counting shared references once per use
    unsupportedValue, // a value the format cannot hold (a date out of range, a non-text key)
};

class PropertyListException : public std::runtime_error {
public:
    PropertyListException(PropertyListError error, const std::string& detail);

    [[nodiscard]] PropertyListError error() const noexcept { return error_; }

private:
    PropertyListError error_;
};

} // namespace platform::archive
