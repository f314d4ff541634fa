#pragma once

#include <QString>

#include <exception>

namespace gallery_view {

// What the failure alert of an export says: a missing element has its own advice, any other error is quoted.
[[nodiscard]] QString exportFailureMessage(const std::exception_ptr& error);

} // namespace gallery_view
