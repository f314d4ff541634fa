#include <Common/GeometryPathOffsets.hpp>

#include <platform/geometry/ValueHash.hpp>

namespace common {

using platform::geometry::Path;
using platform::geometry::PathElement;
using platform::geometry::PathElementKind;

namespace {

bool isSegment(const PathElement& element)
{
    const PathElementKind kind = element.kind();
    return kind == PathElementKind::line || kind == PathElementKind::quadCurve || kind == PathElementKind::cubicCurve;
}

// Appends a line unless it would end where the path already is. The path's current point returns to the
// subpath start after a close, so a real segment drawn after a close is kept.
void appendLineUnlessEmpty(Path& path, QPointF end)
{
    const auto current = path.currentPoint();
    if (current && platform::geometry::exactlyEqual(*current, end)) {
        return;
    }
    path.lineTo(end);
}

} // namespace

Path offsettingFirstControlPoint(const Path& path, QPointF start)
{
    Path result;
    int segmentIndex = 0;
    QPointF offset;
    for (const PathElement& element : path.elements()) {
        const auto p = element.points();
        switch (element.kind()) {
        case PathElementKind::move:
            if (segmentIndex == 0) {
                offset = start - p[0];
                result.moveTo(start);
            } else {
                result.moveTo(p[0]);
            }
            break;
        case PathElementKind::line:
            appendLineUnlessEmpty(result, p[0]);
            ++segmentIndex;
            break;
        case PathElementKind::quadCurve:
            result.quadTo(p[0], p[1]);
            ++segmentIndex;
            break;
        case PathElementKind::cubicCurve:
            result.cubicTo(segmentIndex == 0 ? p[0] + offset : p[0], p[1], p[2]);
            ++segmentIndex;
            break;
        case PathElementKind::close:
            result.close();
            break;
        }
    }
    return result;
}

Path offsettingLastControlPoint(const Path& path, QPointF end)
{
    int segmentCount = 0;
    for (const PathElement& element : path.elements()) {
        segmentCount += isSegment(element) ? 1 : 0;
    }
    const int lastSegment = segmentCount - 1;

    Path result;
    int segmentIndex = 0;
    for (const PathElement& element : path.elements()) {
        const auto p = element.points();
        const bool isLast = isSegment(element) && segmentIndex == lastSegment;
        switch (element.kind()) {
        case PathElementKind::move:
            result.moveTo(p[0]);
            break;
        case PathElementKind::line:
            appendLineUnlessEmpty(result, isLast ? end : p[0]);
            break;
        case PathElementKind::quadCurve:
            result.quadTo(p[0], isLast ? end : p[1]);
            break;
        case PathElementKind::cubicCurve:
            if (isLast) {
                result.cubicTo(p[0], p[1] + (end - p[2]), end);
            } else {
                result.cubicTo(p[0], p[1], p[2]);
            }
            break;
        case PathElementKind::close:
            result.close();
            break;
        }
        segmentIndex += isSegment(element) ? 1 : 0;
    }
    return result;
}

} // namespace common
