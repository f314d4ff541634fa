#include <Graphics/CalibratedPath.hpp>
#include <Graphics/Segment.hpp>

#include "CubicFlatness.hpp"
#include "GaussLegendre.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

constexpr int lengthQuadraturePoints = 24;
constexpr int largestTableSize = 1000;
// Pieces narrower than this are not halved again, so that non-finite input cannot recurse without end.
constexpr double narrowestPiece = 0x1p-48;
// A piece is halved while its chord is longer than 2 units or it bends away from its chord by more than half a
// unit. A curve larger than this extent is flattened as if shrunk to it (the table holds parameters, which
// scaling leaves alone), so the number of pieces stays about the same however large a stored path is.
constexpr double largestExtentAtFixedLimits = 8192.0;
// A last bound on the pieces of one curve: pieces past it are kept whole.
constexpr std::size_t largestPieceCount = 16384;

struct PolylineRecord {
    double t;
    double length;
};

// How much a curve is shrunk before flattening: its control polygon's extent over the largest one flattened
// as it is, and at least 1.
double flatteningScale(const BezierSegment& s)
{
    const double x[] = { s.dx, s.dx + s.cx / 3.0, s.dx + (s.bx + 2.0 * s.cx) / 3.0, s.dx + s.cx + s.bx + s.ax };
    const double y[] = { s.dy, s.dy + s.cy / 3.0, s.dy + (s.by + 2.0 * s.cy) / 3.0, s.dy + s.cy + s.by + s.ay };
    const auto [minX, maxX] = std::minmax_element(std::begin(x), std::end(x));
    const auto [minY, maxY] = std::minmax_element(std::begin(y), std::end(y));
    const double extent = std::max(*maxX - *minX, *maxY - *minY);
    // Not finite: the curve is not shrunk, and narrowestPiece ends the halving.
    return std::isfinite(extent) && extent > largestExtentAtFixedLimits ? extent / largestExtentAtFixedLimits : 1.0;
}

void flatten(const BezierSubsegment& piece, std::vector<BezierSubsegment>& pieces)
{
    const bool needsSplit = piece.squaredChordLength() > 4.0 || piece.flatness() > 0.5;
    if (!needsSplit || piece.t1 - piece.t0 <= narrowestPiece || pieces.size() + 1 >= largestPieceCount) {
        pieces.push_back(piece);
        return;
    }
    const auto [first, second] = piece.halves();
    flatten(first, pieces);
    flatten(second, pieces);
}

double gaussLegendreLength(const BezierSegment& s)
{
    static const detail::GaussLegendreRule rule = detail::makeGaussLegendreRule(lengthQuadraturePoints);
    const auto speed = [&s](double t) {
        const double dx = (3.0 * s.ax * t + 2.0 * s.bx) * t + s.cx;
        const double dy = (3.0 * s.ay * t + 2.0 * s.by) * t + s.cy;
        return std::sqrt(dx * dx + dy * dy);
    };
    double sum = 0.0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
        sum += rule.weights[i] * (speed((1.0 - rule.nodes[i]) / 2.0) + speed((1.0 + rule.nodes[i]) / 2.0));
    }
    return sum / 2.0;
}

std::vector<double> lengthTable(const BezierSegment& s)
{
    std::vector<BezierSubsegment> pieces;
    const double k = 1.0 / flatteningScale(s);
    flatten(BezierSubsegment { s.ax * k, s.ay * k, s.bx * k, s.by * k, s.cx * k, s.cy * k, s.dx * k, s.dy * k, 0.0, 1.0 },
        pieces);
    std::stable_sort(
        pieces.begin(), pieces.end(), [](const BezierSubsegment& a, const BezierSubsegment& b) { return a.t0 < b.t0; });
    std::vector<PolylineRecord> records;
    double total = 0.0;
    double narrowest = 1.0;
    for (const BezierSubsegment& piece : pieces) {
        records.push_back({ piece.t0, total });
        total += std::sqrt(piece.squaredChordLength());
        narrowest = std::min(narrowest, piece.t1 - piece.t0);
    }
    records.push_back({ 1.0, total });
    int size = static_cast<int>(std::min<double>(std::ceil(1.0 / narrowest), largestTableSize));
    if (size < 5) {
        size = 4;
    }
    std::vector<double> table;
    table.reserve(size + 1);
    for (int k = 0; k <= size; ++k) {
        const double target = total * k / size;
        if (target <= records.front().length) {
            table.push_back(0.0);
            continue;
        }
        const auto after = std::find_if(records.begin() + 1, records.end(),
            [target](const PolylineRecord& record) { return record.length >= target; });
        if (after == records.end()) {
            table.push_back(1.0);
            continue;
        }
        const PolylineRecord& before = *(after - 1);
        table.push_back(before.t + (target - before.length) / (after->length - before.length) * (after->t - before.t));
    }
    return table;
}

} // namespace

LineSegment::LineSegment(const QPointF& start, const QPointF& end)
    : ax(end.x() - start.x())
    , ay(end.y() - start.y())
    , dx(start.x())
    , dy(start.y())
{
}

double LineSegment::length() const
{
    return std::sqrt(ax * ax + ay * ay);
}

double LineSegment::angleAtPercent(double) const
{
    return std::atan2(ay, ax);
}

std::pair<CalibratedSegmentPointer, CalibratedSegmentPointer> LineSegment::splitAtPercent(double t) const
{
    const QPointF start(dx, dy);
    const QPointF middle = point(t);
    const QPointF end(ax + dx, ay + dy);
    CalibratedSegmentPointer first = t > 0.0 ? std::make_shared<LineSegment>(start, middle) : nullptr;
    CalibratedSegmentPointer second = t < 1.0 ? std::make_shared<LineSegment>(middle, end) : nullptr;
    return { first, second };
}

void LineSegment::appendTo(platform::geometry::Path& path) const
{
    path.lineTo(QPointF(ax + dx, ay + dy));
}

double BezierSubsegment::squaredChordLength() const
{
    const double kx = ax + bx + cx;
    const double ky = ay + by + cy;
    return kx * kx + ky * ky;
}

double BezierSubsegment::flatness() const
{
    return detail::cubicFlatness(ax, ay, bx, by, cx, cy);
}

std::pair<BezierSubsegment, BezierSubsegment> BezierSubsegment::halves() const
{
    const double tm = (t0 + t1) / 2.0;
    const BezierSubsegment first { ax / 8.0, ay / 8.0, bx / 4.0, by / 4.0, cx / 2.0, cy / 2.0, dx, dy, t0, tm };
    const BezierSubsegment second { ax / 8.0, ay / 8.0, 3.0 * ax / 8.0 + bx / 4.0, 3.0 * ay / 8.0 + by / 4.0,
        3.0 * ax / 8.0 + bx / 2.0 + cx / 2.0, 3.0 * ay / 8.0 + by / 2.0 + cy / 2.0, ax / 8.0 + bx / 4.0 + cx / 2.0 + dx,
        ay / 8.0 + by / 4.0 + cy / 2.0 + dy, tm, t1 };
    return { first, second };
}

BezierSegment BezierSegment::fromCoefficients(
    double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    BezierSegment segment;
    segment.ax = ax;
    segment.ay = ay;
    segment.bx = bx;
    segment.by = by;
    segment.cx = cx;
    segment.cy = cy;
    segment.dx = dx;
    segment.dy = dy;
    segment.arcLength = gaussLegendreLength(segment);
    segment.lengthLUT = lengthTable(segment);
    return segment;
}

BezierSegment BezierSegment::fromControlPoints(const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    const Point c = 3.0 * (p1 - p0);
    const Point b = 3.0 * (p2 - p1) - c;
    const Point a = p3 - p0 - c - b;
    return fromCoefficients(a.x, a.y, b.x, b.y, c.x, c.y, p0.x, p0.y);
}

BezierSegment BezierSegment::fromSegment(const Segment& segment)
{
    return fromControlPoints(segment.p0(), segment.p1(), segment.p2(), segment.p3());
}

QPointF BezierSegment::point(double t) const
{
    return { ((ax * t + bx) * t + cx) * t + dx, ((ay * t + by) * t + cy) * t + dy };
}

double BezierSegment::parameterAtPercent(double percent) const
{
    const double f = (static_cast<double>(lengthLUT.size()) - 1.0) * percent;
    const auto i0 = static_cast<std::size_t>(std::floor(f));
    const auto i1 = static_cast<std::size_t>(std::ceil(f));
    return lengthLUT[i0] + (f - static_cast<double>(i0)) * (lengthLUT[i1] - lengthLUT[i0]);
}

// A fraction that is not a number counts as the start.
QPointF BezierSegment::pointAtPercent(double percent) const
{
    if (!(percent > 0.0)) {
        return { dx, dy };
    }
    if (percent >= 1.0) {
        return { ax + bx + cx + dx, ay + by + cy + dy };
    }
    return point(parameterAtPercent(percent));
}

double BezierSegment::angleAtPercent(double percent) const
{
    if (!(percent > 0.0)) {
        return std::atan2(cy, cx);
    }
    if (percent >= 1.0) {
        return std::atan2(3.0 * ay + 2.0 * by + cy, 3.0 * ax + 2.0 * bx + cx);
    }
    const double t = parameterAtPercent(percent);
    return std::atan2((3.0 * ay * t + 2.0 * by) * t + cy, (3.0 * ax * t + 2.0 * bx) * t + cx);
}

std::pair<CalibratedSegmentPointer, CalibratedSegmentPointer> BezierSegment::splitAtPercent(double percent) const
{
    const auto self = std::make_shared<BezierSegment>(*this);
    if (!(percent > 0.0)) {
        return { nullptr, self };
    }
    if (percent >= 1.0) {
        return { self, nullptr };
    }
    const double t = parameterAtPercent(percent);
    const double u = 1.0 - t;
    auto first = std::make_shared<BezierSegment>(
        fromCoefficients(ax * t * t * t, ay * t * t * t, bx * t * t, by * t * t, cx * t, cy * t, dx, dy));
    auto second = std::make_shared<BezierSegment>(
        fromCoefficients(ax * u * u * u, ay * u * u * u, u * u * (bx + 3.0 * ax * t), u * u * (by + 3.0 * ay * t),
            u * (cx + t * (2.0 * bx + 3.0 * ax * t)), u * (cy + t * (2.0 * by + 3.0 * ay * t)),
            dx + t * (cx + t * (bx + ax * t)), dy + t * (cy + t * (by + ay * t))));
    return { first, second };
}

void BezierSegment::appendTo(platform::geometry::Path& path) const
{
    path.cubicTo(QPointF(dx + cx / 3.0, dy + cy / 3.0), QPointF(dx + (bx + 2.0 * cx) / 3.0, dy + (by + 2.0 * cy) / 3.0),
        QPointF(ax + bx + cx + dx, ay + by + cy + dy));
}

} // namespace graphics
