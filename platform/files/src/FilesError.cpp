#include "platform/files/FilesError.hpp"

namespace platform::files {

FilesException::FilesException(FilesError error, const QString& description)
    : std::runtime_error(description.toStdString())
    , error_(error)
{
}

} // namespace platform::files
