#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/PropertyList.hpp>

#include <QString>

#include <functional>
#include <optional>

namespace platform::archive::detail {

// The keyed entries of a value object: the type code under "NS.special" and the value as a text object
// ("NS.pointval", "NS.sizeval", "NS.rectval", "NS.edgeval", "NS.offset", "NS.atval"), written through
// `writeText`. Throws ArchiveException (encodingFailed) for a projective transform.
PlistDictionary valueBoxEntries(const ValueBox& box, const std::function<PlistUid(const QString&)>& writeText);

// Reads a value object by the key its value is stored under, in the text form or in the per-component form
// ("NS.edgeval.top", "NS.atval.a", ...); `readText` gives the text a reference leads to (nullopt for nil).
// Throws ArchiveException (invalidObject).
ValueBox valueBoxFromEntries(
    const PlistDictionary& entries, const std::function<std::optional<QString>(const PlistValue&)>& readText);

} // namespace platform::archive::detail
