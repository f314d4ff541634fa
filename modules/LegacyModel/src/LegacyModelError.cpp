#include <LegacyModel/LegacyModelError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace legacy_model {

PLUMO_DESCRIBED_CASES(LegacyModelError, compositorNotFound, illegalSourceType, uuidNotFound)

} // namespace legacy_model
