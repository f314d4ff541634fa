#pragma once

#include <platform/archive/ArchivedColor.hpp>
#include <platform/archive/PropertyList.hpp>

namespace platform::archive::detail {

// The keyed entries of a colour object, in both forms the platform writes: the component count, the four
// components as 32-bit reals and again exactly under the "-Double" keys, and the colour-space code with the
// "r g b a" text that older readers look for. Throws ArchiveException (encodingFailed) for a component that is
// not finite.
PlistDictionary colorEntries(const ArchivedColor& color);

// Reads the components of a colour object (red-green-blue or white, in any of their stored forms, the exact
// "-Double" ones first). Throws ArchiveException (invalidObject) when none is there or a component is not a
// finite number.
ArchivedColor colorFromEntries(const PlistDictionary& entries);

} // namespace platform::archive::detail
