#include <platform/async/PromiseError.hpp>

namespace platform::async {
namespace {

const char* describe(PromiseError error)
{
    switch (error) {
    case PromiseError::timedOut:
        return "The promise did not settle in time";
    case PromiseError::allRejected:
        return "Every promise was rejected";
    case PromiseError::noPromises:
        return "No promises were given";
    case PromiseError::abandoned:
        return "The promise was abandoned before it settled";
    }
    return "Unknown promise error";
}

} // namespace

PromiseException::PromiseException(PromiseError error, std::vector<std::exception_ptr> causes)
    : std::runtime_error(describe(error))
    , error_(error)
    , causes_(std::move(causes))
{
}

} // namespace platform::async
