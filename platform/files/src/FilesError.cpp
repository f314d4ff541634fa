#include "platform/files/FilesError.hpp"

#include <platform/errors/CaseTable.hpp>

namespace platform::files {

PLUMO_DESCRIBED_CASES(FilesError, emptyName, absolutePath, parentReference, currentReference, separatorInName,
    invalidCharacter, applicationNameMissing, locationUnavailable, sharedUserFolder, createFailed, attributeFailed)

} // namespace platform::files
