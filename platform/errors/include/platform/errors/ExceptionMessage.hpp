#pragma once

#include <exception>
#include <optional>
#include <string>

namespace platform::errors {

// What a caught exception says: the what() of a standard exception; none for anything else thrown.
[[nodiscard]] inline std::optional<std::string> messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return std::string(exception.what());
    } catch (...) {
        return std::nullopt;
    }
}

// The same for a log line or an alert: "unknown error" for anything that is not a standard exception.
[[nodiscard]] inline std::string messageOrUnknown(const std::exception_ptr& error)
{
    return messageOf(error).value_or("unknown error");
}

} // namespace platform::errors
