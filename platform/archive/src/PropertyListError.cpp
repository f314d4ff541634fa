#include <platform/archive/PropertyListError.hpp>

namespace platform::archive {

std::string describe(PropertyListError error)
{
    switch (error) {
    case PropertyListError::tooLarge:
        return "PropertyListError.tooLarge";
    case PropertyListError::notAPropertyList:
        return "PropertyListError.notAPropertyList";
    case PropertyListError::malformed:
        return "PropertyListError.malformed";
    case PropertyListError::tooDeep:
        return "PropertyListError.tooDeep";
    case PropertyListError::tooManyObjects:
        return "PropertyListError.tooManyObjects";
    case PropertyListError::unsupportedValue:
        return "PropertyListError.unsupportedValue";
    }
    return "PropertyListError(" + std::to_string(static_cast<int>(error)) + ")";
}

} // namespace platform::archive
