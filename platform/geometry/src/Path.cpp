#include <platform/geometry/Path.hpp>

#include <platform/geometry/ValueHash.hpp>

#include <algorithm>

namespace platform::geometry {

PathElement PathElement::move(QPointF to)
{
    return { PathElementKind::move, { to, QPointF(), QPointF() } };
}

PathElement PathElement::line(QPointF to)
{
    return { PathElementKind::line, { to, QPointF(), QPointF() } };
}

PathElement PathElement::quadCurve(QPointF control, QPointF to)
{
    return { PathElementKind::quadCurve, { control, to, QPointF() } };
}

PathElement PathElement::cubicCurve(QPointF control1, QPointF control2, QPointF to)
{
    return { PathElementKind::cubicCurve, { control1, control2, to } };
}

PathElement PathElement::close()
{
    return { PathElementKind::close, {} };
}

std::size_t PathElement::pointCount(PathElementKind kind)
{
    switch (kind) {
    case PathElementKind::move:
    case PathElementKind::line:
        return 1;
    case PathElementKind::quadCurve:
        return 2;
    case PathElementKind::cubicCurve:
        return 3;
    case PathElementKind::close:
        return 0;
    }
    return 0;
}

std::optional<QPointF> PathElement::endPoint() const
{
    const auto own = points();
    if (own.empty()) {
        return std::nullopt;
    }
    return own.back();
}

PathElement PathElement::transformed(const QTransform& transform) const
{
    PathElement result = *this;
    for (std::size_t i = 0; i < pointCount(kind_); ++i) {
        result.points_[i] = transform.map(points_[i]);
    }
    return result;
}

bool operator==(const PathElement& a, const PathElement& b)
{
    if (a.kind_ != b.kind_) {
        return false;
    }
    const auto aPoints = a.points();
    const auto bPoints = b.points();
    return std::equal(aPoints.begin(), aPoints.end(), bPoints.begin(),
        [](const QPointF& p, const QPointF& q) { return exactlyEqual(p, q); });
}

void PathElement::hash(hashing::Hasher& hasher) const
{
    hasher.combine(static_cast<int>(kind_));
    for (const QPointF& point : points()) {
        hashValue(hasher, point);
    }
}

void Path::append(const PathElement& element)
{
    switch (element.kind()) {
    case PathElementKind::move:
        subpathStart_ = element.points().front();
        currentPoint_ = subpathStart_;
        break;
    case PathElementKind::line:
    case PathElementKind::quadCurve:
    case PathElementKind::cubicCurve:
        if (!currentPoint_) {
            return;
        }
        currentPoint_ = element.points().back();
        break;
    case PathElementKind::close:
        if (!currentPoint_) {
            return;
        }
        currentPoint_ = subpathStart_;
        break;
    }
    elements_.push_back(element);
}

void Path::append(const PathElement& element, const QTransform& transform)
{
    append(element.transformed(transform));
}

void Path::moveTo(QPointF to)
{
    append(PathElement::move(to));
}

void Path::moveTo(QPointF to, const QTransform& transform)
{
    append(PathElement::move(to), transform);
}

void Path::lineTo(QPointF to)
{
    append(PathElement::line(to));
}

void Path::lineTo(QPointF to, const QTransform& transform)
{
    append(PathElement::line(to), transform);
}

void Path::quadTo(QPointF control, QPointF to)
{
    append(PathElement::quadCurve(control, to));
}

void Path::quadTo(QPointF control, QPointF to, const QTransform& transform)
{
    append(PathElement::quadCurve(control, to), transform);
}

void Path::cubicTo(QPointF control1, QPointF control2, QPointF to)
{
    append(PathElement::cubicCurve(control1, control2, to));
}

void Path::cubicTo(QPointF control1, QPointF control2, QPointF to, const QTransform& transform)
{
    append(PathElement::cubicCurve(control1, control2, to), transform);
}

void Path::close()
{
    append(PathElement::close());
}

void Path::addRect(const QRectF& rect)
{
    addRect(rect, QTransform());
}

void Path::addRect(const QRectF& rect, const QTransform& transform)
{
    const QRectF r = rect.normalized();
    moveTo(r.topLeft(), transform);
    lineTo(r.topRight(), transform);
    lineTo(r.bottomRight(), transform);
    lineTo(r.bottomLeft(), transform);
    close();
}

void Path::addEllipse(const QRectF& rect)
{
    addEllipse(rect, QTransform());
}

void Path::addEllipse(const QRectF& rect, const QTransform& transform)
{
    // Control distance of the cubic that best fits a quarter circle.
    constexpr double kappa = 0.5522847498307936;
    const QRectF r = rect.normalized();
    const double cx = r.center().x();
    const double cy = r.center().y();
    const double rx = r.width() / 2.0;
    const double ry = r.height() / 2.0;
    const double kx = rx * kappa;
    const double ky = ry * kappa;

    moveTo({ cx + rx, cy }, transform);
    cubicTo({ cx + rx, cy + ky }, { cx + kx, cy + ry }, { cx, cy + ry }, transform);
    cubicTo({ cx - kx, cy + ry }, { cx - rx, cy + ky }, { cx - rx, cy }, transform);
    cubicTo({ cx - rx, cy - ky }, { cx - kx, cy - ry }, { cx, cy - ry }, transform);
    cubicTo({ cx + kx, cy - ry }, { cx + rx, cy - ky }, { cx + rx, cy }, transform);
    close();
}

void Path::addLines(std::span<const QPointF> points)
{
    addLines(points, QTransform());
}

void Path::addLines(std::span<const QPointF> points, const QTransform& transform)
{
    if (points.empty()) {
        return;
    }
    moveTo(points.front(), transform);
    for (const QPointF& point : points.subspan(1)) {
        lineTo(point, transform);
    }
}

void Path::addPath(const Path& other)
{
    for (const PathElement& element : other.elements_) {
        append(element);
    }
}

void Path::addPath(const Path& other, const QTransform& transform)
{
    for (const PathElement& element : other.elements_) {
        append(element, transform);
    }
}

Path Path::transformed(const QTransform& transform) const
{
    Path result;
    result.addPath(*this, transform);
    return result;
}

QPainterPath Path::toPainterPath() const
{
    QPainterPath painterPath;
    for (const PathElement& element : elements_) {
        const auto p = element.points();
        switch (element.kind()) {
        case PathElementKind::move:
            painterPath.moveTo(p[0]);
            break;
        case PathElementKind::line:
            painterPath.lineTo(p[0]);
            break;
        case PathElementKind::quadCurve:
            painterPath.quadTo(p[0], p[1]);
            break;
        case PathElementKind::cubicCurve:
            painterPath.cubicTo(p[0], p[1], p[2]);
            break;
        case PathElementKind::close:
            painterPath.closeSubpath();
            break;
        }
    }
    return painterPath;
}

Path Path::fromPainterPath(const QPainterPath& painterPath)
{
    Path path;
    const int count = painterPath.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = painterPath.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            path.moveTo(element);
            break;
        case QPainterPath::LineToElement:
            path.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            // A curve is stored as its first control point followed by two data elements.
            if (i + 2 < count) {
                path.cubicTo(element, painterPath.elementAt(i + 1), painterPath.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return path;
}

} // namespace platform::geometry
