#include <platform/async/PromiseError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace platform::async {
namespace {

constexpr auto promiseErrorCases = platform::errors::caseTable<PromiseError>("PromiseError",
    {
        PLUMO_ENUM_CASE(PromiseError, timedOut),
        PLUMO_ENUM_CASE(PromiseError, allRejected),
        PLUMO_ENUM_CASE(PromiseError, noPromises),
        PLUMO_ENUM_CASE(PromiseError, abandoned),
    });
static_assert(promiseErrorCases.isInDeclaredOrder());

} // namespace

std::string describe(PromiseError error)
{
    return promiseErrorCases.describe(error);
}

PromiseException::PromiseException(PromiseError error, std::vector<std::exception_ptr> causes)
    : CodedException(error)
    , causes_(std::move(causes))
{
}

} // namespace platform::async
