#include <platform/async/PromiseError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace platform::async {

PLUMO_DESCRIBED_CASES(PromiseError, timedOut, allRejected, noPromises, abandoned)

PromiseException::PromiseException(PromiseError error, std::vector<std::exception_ptr> causes)
    : CodedException(error)
    , causes_(std::move(causes))
{
}

} // namespace platform::async
