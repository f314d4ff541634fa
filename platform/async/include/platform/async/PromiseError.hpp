#pragma once

#include <platform/errors/CodedException.hpp>

#include <exception>
#include <string>
#include <vector>

namespace platform::async {

enum class PromiseError {
    // `timeout` passed before the promise settled.
    timedOut,
    // Every promise given to `any` was rejected.
    allRejected,
    // `any` or `race` was given no promises, so nothing could ever settle it.
    noPromises,
    // Everything that could settle the promise was released while it was pending.
    abandoned,
};

[[nodiscard]] std::string describe(PromiseError error);

// A promise's own failure; for `allRejected` it also carries the errors of the promises, in their order.
class PromiseException : public platform::errors::CodedException<PromiseError> {
public:
    explicit PromiseException(PromiseError error, std::vector<std::exception_ptr> causes = {});

    [[nodiscard]] const std::vector<std::exception_ptr>& causes() const noexcept { return causes_; }

private:
    std::vector<std::exception_ptr> causes_;
};

} // namespace platform::async
