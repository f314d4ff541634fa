#include <platform/archive/ArchiveError.hpp>

namespace platform::archive {

ArchiveException::ArchiveException(ArchiveError error, const std::string& detail)
    : std::runtime_error(detail)
    , error_(error)
{
}

} // namespace platform::archive
