#pragma once

#include <cstdio>
#include <exception>

namespace composer_tools {

// Failures handled on the spot are printed as they are, without a prefix.
inline void printError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s\n", exception.what());
    } catch (...) {
        std::fprintf(stderr, "unknown error\n");
    }
}

} // namespace composer_tools
