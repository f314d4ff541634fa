#pragma once

#include <QString>

#include <exception>

namespace gallery_view {

// What the failure alert of an export says, in the application's words: a damaged project and a missing element
// have words of their own, any other error the general message (the error's own words are for the log).
[[nodiscard]] QString exportFailureMessage(const std::exception_ptr& error);

} // namespace gallery_view
