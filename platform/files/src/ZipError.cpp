#include "platform/files/Zip.hpp"

#include <platform/errors/CaseTable.hpp>

namespace platform::files {

PLUMO_DESCRIBED_CASES(ZipError, openFailed, limitExceeded, unsupportedMethod, encrypted, readFailed, crcMismatch,
    createFailed, writeFailed)

} // namespace platform::files
