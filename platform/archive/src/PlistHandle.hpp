#pragma once

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace platform::archive::detail {

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

// Owns one libplist tree (a root node and everything under it).
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// Owns memory that libplist allocated with malloc (dictionary keys, iterators).
struct MallocDeleter {
    void operator()(void* memory) const { std::free(memory); }
};
template <typename T> using MallocPtr = std::unique_ptr<T, MallocDeleter>;

} // namespace platform::archive::detail
