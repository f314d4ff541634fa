#include <platform/archive/PropertyListError.hpp>

namespace platform::archive {

PropertyListException::PropertyListException(PropertyListError error, const std::string& detail)
    : std::runtime_error(detail)
    , error_(error)
{
}

} // namespace platform::archive
