#pragma once

#include <Graphics/Axis.hpp>
#include <Graphics/BezierCanonicalType.hpp>
#include <Graphics/BoundingBox.hpp>
#include <Graphics/IntersectOptions.hpp>
#include <Graphics/Line.hpp>
#include <Graphics/Linkable.hpp>
#include <Graphics/Numerical.hpp>
#include <Graphics/Point.hpp>

#include <QPointF>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace graphics {

class SegmentLocation;

enum class EvaluationKind { point, tangent, normal, curvature };

// The point of a segment nearest to a given point.
struct SegmentNearestPointResult {
    double t = 0.0;
    Point point;
    double distance = 0.0;
};

using LocationList = std::vector<std::shared_ptr<SegmentLocation>>;

// One cubic Bezier segment of an outline (a straight piece has its handles on the chord). The control points
// are fixed when it is made; the tight box, length, length table and canonical type are computed on first read.
class Segment : public Linkable {
    struct Private { };

public:
    Segment(Private, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);

    static std::shared_ptr<Segment> make(
        double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
    static std::shared_ptr<Segment> make(const Point& p0, const Point& p1, const Point& p2, const Point& p3);
    static std::shared_ptr<Segment> make(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3);
    // A straight segment from one point to another, handles at the ends.
    static std::shared_ptr<Segment> makeLine(const Point& from, const Point& to);

    std::shared_ptr<Segment> copy() const;
    std::shared_ptr<Segment> self() { return std::static_pointer_cast<Segment>(shared_from_this()); }

    const double x0, y0, x1, y1, x2, y2, x3, y3;

    Point p0() const { return { x0, y0 }; }
    Point p1() const { return { x1, y1 }; }
    Point p2() const { return { x2, y2 }; }
    Point p3() const { return { x3, y3 }; }
    // ax, ay, bx, by, cx, cy, dx, dy of B(t) = ((a t + b) t + c) t + d.
    std::array<double, 8> coefficients() const;
    Line chordLine() const { return Line::from(p0(), p3()); }

    // Nothing outside [0, 1].
    std::optional<Point> evaluate(EvaluationKind kind, double t, bool normalized) const;
    std::optional<Point> point(double t) const { return evaluate(EvaluationKind::point, t, false); }
    std::optional<Point> derivative(double t) const { return evaluate(EvaluationKind::tangent, t, false); }
    std::optional<Point> tangent(double t) const { return evaluate(EvaluationKind::tangent, t, true); }
    std::optional<Point> normal(double t) const { return evaluate(EvaluationKind::normal, t, true); }
    std::optional<double> curvature(double t) const;

    std::pair<std::shared_ptr<Segment>, std::shared_ptr<Segment>> split(double t) const;
    // The stretch between two parameters, reversed when t1 > t2; the whole range gives the receiver itself.
    std::shared_ptr<Segment> part(double t1, double t2);

    BoundingBox hullBox() const;
    const BoundingBox& boundingBox() const;
    void setBoundingBox(const BoundingBox& box) { boundingBox_ = box; }
    // The contribution to the signed area of a closed outline.
    double areaTerm() const;
    // A straight line traversed forward.
    bool isStraight() const;
    std::string description() const override;

    // Measures.
    double speed(double t) const;
    std::function<double(double)> lengthIntegrand() const;
    double length(double from, double to, const std::function<double(double)>& integrand = {}) const;
    double length() const;
    // Parameters at equal steps of length.
    const std::vector<double>& lengthLUT() const;
    void setLengthLUT(std::vector<double> table) { lengthLUT_ = std::move(table); }
    // The parameter reached after a signed length (backwards from 1 when negative and no start is given).
    std::optional<double> parameterAtLength(double length, std::optional<double> from = std::nullopt) const;
    std::optional<Point> pointAtLength(double length) const;
    // The parameter at which the segment passes within 1e-7 of the point.
    std::optional<double> parameterOf(const Point& p) const;
    std::vector<double> roots(Axis axis, double value, RootRange range) const;
    BezierCanonicalType canonicalType() const;
    void setCanonicalType(BezierCanonicalType type) { canonicalType_ = type; }

    // Intersections. The hits are appended to `list` as representatives whose partners lie on the other segment.
    // With no other segment the loop of this segment is searched. Throws ChainException and SegmentException.
    void intersect(
        const std::shared_ptr<Segment>& other, LocationList& list, const IntersectionSettings& settings = {});
    LocationList intersections(
        const std::shared_ptr<Segment>& other, const std::optional<IntersectionSettings>& settings = std::nullopt);
    LocationList selfIntersections();

    SegmentNearestPointResult nearestPoint(const Point& p) const;

private:
    Point handleResetP1() const;
    Point handleResetP2() const;

    mutable std::optional<BezierCanonicalType> canonicalType_;
    mutable std::optional<BoundingBox> boundingBox_;
    mutable std::optional<std::vector<double>> lengthLUT_;
    mutable std::optional<double> length_;
};

// The tight box of the cubic through the four control points, without making a segment.
BoundingBox cubicBoundingBox(const Point& p0, const Point& p1, const Point& p2, const Point& p3);

} // namespace graphics
