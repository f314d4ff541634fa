#pragma once

#include <platform/archive/PropertyList.hpp>

#include <QByteArray>

namespace platform::archive::detail {

// Walks the structure of a binary property list before the library parses it: the library follows every
// reference anew, so a small file whose containers share children would otherwise expand without bound.
// Checks the trailer, the offset table, every reachable object's extent and references, rejects cycles,
// and counts values as they would be built. Throws PropertyListException.
void checkBinaryPropertyList(const QByteArray& bytes, const PropertyListLimits& limits);

} // namespace platform::archive::detail
