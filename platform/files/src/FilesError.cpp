#include "platform/files/FilesError.hpp"

#include <platform/errors/CaseTable.hpp>

namespace platform::files {
namespace {

constexpr auto filesErrorCases = platform::errors::caseTable<FilesError>("FilesError",
    {
        PLUMO_ENUM_CASE(FilesError, emptyName),
        PLUMO_ENUM_CASE(FilesError, absolutePath),
        PLUMO_ENUM_CASE(FilesError, parentReference),
        PLUMO_ENUM_CASE(FilesError, currentReference),
        PLUMO_ENUM_CASE(FilesError, separatorInName),
        PLUMO_ENUM_CASE(FilesError, invalidCharacter),
        PLUMO_ENUM_CASE(FilesError, applicationNameMissing),
        PLUMO_ENUM_CASE(FilesError, locationUnavailable),
        PLUMO_ENUM_CASE(FilesError, sharedUserFolder),
        PLUMO_ENUM_CASE(FilesError, createFailed),
        PLUMO_ENUM_CASE(FilesError, attributeFailed),
    });
static_assert(filesErrorCases.isInDeclaredOrder());

} // namespace

std::string describe(FilesError error)
{
    return filesErrorCases.describe(error);
}

} // namespace platform::files
