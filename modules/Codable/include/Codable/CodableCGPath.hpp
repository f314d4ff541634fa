#pragma once

#include <platform/geometry/Path.hpp>

#include <optional>
#include <vector>

namespace codable {

// A motion path as the list of its elements in path order, kind for kind (a quad curve stays a quad curve).
// One element is a platform::geometry::PathElement.
struct CodableCGPath {
    std::vector<platform::geometry::PathElement> elements;

    // None for an absent path, so that the caller leaves the key out.
    static std::optional<CodableCGPath> make(const std::optional<platform::geometry::Path>& path);

    // A new path from the elements. As on any path, a segment before the first move adds nothing.
    [[nodiscard]] platform::geometry::Path cgPath() const;

    friend bool operator==(const CodableCGPath&, const CodableCGPath&) = default;
};

} // namespace codable
