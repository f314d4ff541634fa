#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathOperations.hpp>

namespace graphics {

namespace {

Point outControl(const model::Node& node)
{
    return toPoint(node.outHandle.value_or(node.point));
}

Point inControl(const model::Node& node)
{
    return toPoint(node.inHandle.value_or(node.point));
}

std::optional<Point> handleUnlessOnPoint(const Point& handle, const Point& point)
{
    if (handle == point) {
        return std::nullopt;
    }
    return handle;
}

// A point marker for "no point yet".
bool isMarker(const QPointF& p)
{
    return Point::fromQPointF(p).isInfinite();
}

QString commandNumber(double value)
{
    QString text = shortestDecimal(value);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString commandPair(double x, double y)
{
    return commandNumber(x) + QLatin1Char(',') + commandNumber(y);
}

} // namespace

std::shared_ptr<Segment> makeSegment(const model::Node& from, const model::Node& to)
{
    return Segment::make(toPoint(from.point), outControl(from), inControl(to), toPoint(to.point));
}

SegmentList segments(const model::Path& path)
{
    SegmentList result;
    const auto& nodes = path.nodes;
    if (nodes.empty()) {
        return result;
    }
    result.reserve(nodes.size());
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        result.push_back(makeSegment(nodes[i], nodes[i + 1]));
    }
    if (path.isClosed) {
        result.push_back(makeSegment(nodes.back(), nodes.front()));
    }
    return result;
}

double signedArea(const model::Path& path)
{
    double area = 0.0;
    for (const auto& segment : segments(path)) {
        area += segment->areaTerm();
    }
    return area;
}

bool hasPositiveArea(const model::Path& path)
{
    return path.isClosed && signedArea(path) > 0.0;
}

BoundingBox nodeBoundingBox(const model::Path& path)
{
    BoundingBox box;
    for (const auto& node : path.nodes) {
        box = box.united(boundingBox(node));
    }
    return box;
}

BoundingBox boundingBox(const model::Path& path)
{
    // Straight from the nodes: bounds are asked for on every edit of every element, a segment object each is
    // more than the box costs.
    BoundingBox box;
    const auto& nodes = path.nodes;
    const auto add = [&box](const model::Node& from, const model::Node& to) {
        box = box.united(cubicBoundingBox(toPoint(from.point), outControl(from), inControl(to), toPoint(to.point)));
    };
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        add(nodes[i], nodes[i + 1]);
    }
    if (path.isClosed && !nodes.empty()) {
        add(nodes.back(), nodes.front());
    }
    return box;
}

std::optional<model::Node> nodeAt(const model::Path& path, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= path.nodes.size()) {
        return std::nullopt;
    }
    return path.nodes[static_cast<std::size_t>(index)];
}

model::Path reversed(const model::Path& path)
{
    model::Path result;
    result.isClosed = path.isClosed;
    result.nodes.reserve(path.nodes.size());
    for (auto it = path.nodes.rbegin(); it != path.nodes.rend(); ++it) {
        result.nodes.push_back(swappingHandles(*it));
    }
    return result;
}

model::Path applying(const model::Path& path, const QTransform& transform)
{
    model::Path result;
    result.isClosed = path.isClosed;
    result.nodes.reserve(path.nodes.size());
    for (const auto& node : path.nodes) {
        result.nodes.push_back(applying(node, transform));
    }
    return result;
}

std::optional<model::Path> pathFromBezierPoints(std::span<const QPointF> points, bool positiveArea)
{
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) {
        return std::nullopt;
    }
    SegmentList segs;
    double area = 0.0;
    for (std::size_t j = 0; j + 3 < points.size(); j += 3) {
        segs.push_back(Segment::make(points[j], points[j + 1], points[j + 2], points[j + 3]));
        area += segs.back()->areaTerm();
    }
    if ((area >= 0.0) != positiveArea) {
        SegmentList turned;
        for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
            const Segment& s = **it;
            turned.push_back(Segment::make(s.p3(), s.p2(), s.p1(), s.p0()));
        }
        segs = std::move(turned);
    }
    model::Path path;
    path.isClosed = true;
    for (std::size_t j = 0; j < segs.size(); ++j) {
        const Segment& segment = *segs[j];
        const Segment& previous = *segs[(j + segs.size() - 1) % segs.size()];
        std::optional<Point> in;
        std::optional<Point> out;
        if (previous.canonicalType() != BezierCanonicalType::linear) {
            in = previous.p2();
        }
        if (segment.canonicalType() != BezierCanonicalType::linear) {
            out = segment.p1();
        }
        path.nodes.push_back(makeNode(segment.p0(), in, out));
    }
    return path;
}

std::optional<model::Path> pathFromSegments(const SegmentList& segs, bool isClosed)
{
    if (segs.empty()) {
        return std::nullopt;
    }
    model::Path path;
    path.isClosed = isClosed;
    path.nodes.reserve(segs.size() + 1);
    for (std::size_t j = 0; j < segs.size(); ++j) {
        const Segment& segment = *segs[j];
        std::optional<Point> in;
        if (j > 0 || isClosed) {
            const Segment& previous = *segs[(j + segs.size() - 1) % segs.size()];
            in = handleUnlessOnPoint(previous.p2(), segment.p0());
        }
        path.nodes.push_back(makeNode(segment.p0(), in, handleUnlessOnPoint(segment.p1(), segment.p0())));
    }
    if (!isClosed) {
        // An open outline ends at its last segment's end point.
        const Segment& last = *segs.back();
        path.nodes.push_back(makeNode(last.p3(), handleUnlessOnPoint(last.p2(), last.p3()), std::nullopt));
    }
    return path;
}

std::optional<model::Path> pathFromPlatformPath(const platform::geometry::Path& platformPath, bool isClosed)
{
    using platform::geometry::PathElementKind;
    const QPointF marker = Point::infinity.toQPointF();
    QPointF current = marker;
    QPointF start = marker;
    bool valid = true;
    SegmentList segs;
    for (const auto& element : platformPath.elements()) {
        const auto points = element.points();
        if (isMarker(current) != (element.kind() == PathElementKind::move)) {
            valid = false;
        }
        switch (element.kind()) {
        case PathElementKind::move:
            start = points[0];
            current = points[0];
            break;
        case PathElementKind::line:
            segs.push_back(Segment::make(current, current, points[0], points[0]));
            current = points[0];
            break;
        case PathElementKind::quadCurve:
            valid = false;
            break;
        case PathElementKind::cubicCurve:
            segs.push_back(Segment::make(current, points[0], points[1], points[2]));
            current = points[2];
            break;
        case PathElementKind::close:
            if (!isMarker(current) && !isMarker(start)
                && Point::distance(Point::fromQPointF(current), Point::fromQPointF(start)) > 1e-12) {
                segs.push_back(Segment::make(current, current, start, start));
            }
            current = start;
            start = marker;
            break;
        }
    }
    if (!valid) {
        return std::nullopt;
    }
    return pathFromSegments(segs, isClosed);
}

platform::geometry::Path cgPath(const model::Path& path)
{
    return cgPath(path, QTransform());
}

platform::geometry::Path cgPath(const model::Path& path, const QTransform& transform)
{
    platform::geometry::Path result;
    const auto& nodes = path.nodes;
    if (nodes.empty()) {
        return result;
    }
    result.moveTo(nodes.front().point.toPointF(), transform);
    const std::size_t segmentCount = path.isClosed ? nodes.size() : nodes.size() - 1;
    for (std::size_t i = 0; i < segmentCount; ++i) {
        const model::Node& node = nodes[i];
        const model::Node& next = nodes[(i + 1) % nodes.size()];
        if (!node.outHandle && !next.inHandle) {
            result.lineTo(next.point.toPointF(), transform);
        } else {
            result.cubicTo(outControl(node).toQPointF(), inControl(next).toQPointF(), next.point.toPointF(), transform);
        }
    }
    if (path.isClosed) {
        result.close();
    }
    return result;
}

bool isSelfIntersecting(const model::Path& path)
{
    const SegmentList segs = segments(path);
    IntersectionSettings settings;
    settings.options
        = { IntersectOptions::excludeStartJoint, IntersectOptions::excludeEndJoint, IntersectOptions::firstOnly };
    for (std::size_t j = 0; j < segs.size(); ++j) {
        const auto type = segs[j]->canonicalType();
        if (type == BezierCanonicalType::loop || type == BezierCanonicalType::loopAt0
            || type == BezierCanonicalType::loopAt1) {
            return true;
        }
        if (type == BezierCanonicalType::loopAt0And1 && segs.size() > 1) {
            return true;
        }
        for (std::size_t i = 0; i < j; ++i) {
            LocationList hits;
            segs[j]->intersect(segs[i], hits, settings);
            if (!hits.empty()) {
                return true;
            }
        }
    }
    return false;
}

bool intersects(const model::Path& path, const model::Path& other)
{
    const BoundingBox a = nodeBoundingBox(path);
    const BoundingBox b = nodeBoundingBox(other);
    if (!(b.maxX > a.minX && b.maxY > a.minY && a.maxX > b.minX && a.maxY > b.minY)) {
        return false;
    }
    IntersectionSettings settings;
    settings.options = IntersectOptions::firstOnly;
    const SegmentList otherSegments = segments(other);
    for (const auto& segment : segments(path)) {
        for (const auto& otherSegment : otherSegments) {
            LocationList hits;
            segment->intersect(otherSegment, hits, settings);
            if (!hits.empty()) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::pair<int, std::shared_ptr<Segment>>> segmentsNear(
    const model::Path& path, const Point& point, double maxDistance)
{
    std::vector<std::pair<int, std::shared_ptr<Segment>>> result;
    const SegmentList segs = segments(path);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const BoundingBox box = segs[i]->hullBox();
        if (maxDistance < box.minX - point.x || maxDistance < point.x - box.maxX || maxDistance < box.minY - point.y
            || maxDistance < point.y - box.maxY) {
            continue;
        }
        result.emplace_back(static_cast<int>(i), segs[i]);
    }
    return result;
}

std::optional<NearestSegmentResult> nearestSegment(const model::Path& path, const Point& point, double maxDistance)
{
    std::optional<NearestSegmentResult> best;
    for (const auto& [index, segment] : segmentsNear(path, point, maxDistance)) {
        const SegmentNearestPointResult nearest = segment->nearestPoint(point);
        if (nearest.distance <= maxDistance && (!best || nearest.distance < best->distance)) {
            best = NearestSegmentResult { segment, { index }, nearest.t, nearest.point, nearest.distance };
        }
    }
    return best;
}

QString debugText(const model::Path& path)
{
    QString text = QStringLiteral("PATH: %1 NODES").arg(path.nodes.size());
    for (const auto& node : path.nodes) {
        text += QLatin1Char('\n') + debugText(node);
    }
    return text;
}

QString commandText(const model::Path& path)
{
    const SegmentList segs = segments(path);
    if (segs.empty()) {
        return {};
    }
    QString text = QLatin1Char('M') + commandPair(segs.front()->x0, segs.front()->y0);
    for (const auto& s : segs) {
        text += QLatin1Char('C') + commandPair(s->x1, s->y1) + QLatin1Char(',') + commandPair(s->x2, s->y2)
            + QLatin1Char(',') + commandPair(s->x3, s->y3);
    }
    if (path.isClosed) {
        text += QLatin1Char('Z');
    }
    return text;
}

} // namespace graphics
