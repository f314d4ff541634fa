#pragma once

#include <platform/geometry/Path.hpp>

#include <QPointF>

namespace common {

// Both return a new path and leave the given one alone. Lines that would end where the new path already
// is (zero-length lines) are left out of the result.

// The path with its start moved to `start` (every move before the first segment goes there) and, when the
// first segment is a cubic curve, its first control point moved by the same offset.
platform::geometry::Path offsettingFirstControlPoint(const platform::geometry::Path& path, QPointF start);

// The path with the end of its last segment moved to `end` and, when that segment is a cubic curve, its
// second control point moved by the same offset. A path without segments comes back as a copy.
platform::geometry::Path offsettingLastControlPoint(const platform::geometry::Path& path, QPointF end);

} // namespace common
