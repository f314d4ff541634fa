#pragma once

#include <exception>
#include <stdexcept>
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

class PromiseException : public std::runtime_error {
public:
    explicit PromiseException(PromiseError error, std::vector<std::exception_ptr> causes = {});

    [[nodiscard]] PromiseError error() const noexcept { return error_; }
    // For `allRejected`: the errors of the promises, in their order.
    [[nodiscard]] const std::vector<std::exception_ptr>& causes() const noexcept { return causes_; }

private:
    PromiseError error_;
    std::vector<std::exception_ptr> causes_;
};

} // namespace platform::async
