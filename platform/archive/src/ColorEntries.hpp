#pragma once

#include <platform/archive/PropertyList.hpp>

#include <QColor>

namespace platform::archive::detail {

// The keyed entries of a colour object: component count, the four components as reals, and the
// colour-space code with the "r g b a" text that older readers look for.
PlistDictionary colorEntries(const QColor& color);

// Reads the components of a colour object (red-green-blue or white, in either of their stored forms).
// Throws ArchiveException (invalidObject) when none is there or a component is not a finite number.
QColor colorFromEntries(const PlistDictionary& entries);

} // namespace platform::archive::detail
