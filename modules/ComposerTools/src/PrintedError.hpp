#pragma once

#include <platform/errors/ExceptionMessage.hpp>

#include <cstdio>
#include <exception>

namespace composer_tools {

// Failures handled on the spot are printed as they are, without a prefix.
inline void printError(const std::exception_ptr& error)
{
    std::fprintf(stderr, "%s\n", platform::errors::messageOrUnknown(error).c_str());
}

} // namespace composer_tools
