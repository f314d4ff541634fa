#pragma once

#include <Graphics/Point.hpp>
#include <platform/geometry/Path.hpp>

#include <QPointF>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace graphics {

class Segment;
class CalibratedSegment;

using CalibratedSegmentPointer = std::shared_ptr<const CalibratedSegment>;

// One straight or cubic piece of a calibrated path, addressed by the fraction of its arc length.
class CalibratedSegment {
public:
    virtual ~CalibratedSegment() = default;

    virtual double length() const = 0;
    virtual QPointF pointAtPercent(double percent) const = 0;
    virtual QPointF point(double t) const = 0;
    // Direction of travel in radians.
    virtual double angleAtPercent(double percent) const = 0;
    // The pieces before and after the fraction; either may be absent.
    virtual std::pair<CalibratedSegmentPointer, CalibratedSegmentPointer> splitAtPercent(double percent) const = 0;
    // Adds the piece to a path whose current point is the piece's start.
    virtual void appendTo(platform::geometry::Path& path) const = 0;
};

// A straight piece: the point at t is a t + d.
struct LineSegment final : CalibratedSegment {
    double ax = 0.0, ay = 0.0, dx = 0.0, dy = 0.0;

    LineSegment() = default;
    LineSegment(const QPointF& start, const QPointF& end);

    double length() const override;
    QPointF pointAtPercent(double percent) const override { return point(percent); }
    QPointF point(double t) const override { return { ax * t + dx, ay * t + dy }; }
    double angleAtPercent(double percent) const override;
    std::pair<CalibratedSegmentPointer, CalibratedSegmentPointer> splitAtPercent(double percent) const override;
    void appendTo(platform::geometry::Path& path) const override;
};

// A piece of a cubic in power form, re-parameterised to run over [0, 1], covering [t0, t1] of the whole curve.
struct BezierSubsegment {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0, cx = 0.0, cy = 0.0, dx = 0.0, dy = 0.0;
    double t0 = 0.0, t1 = 1.0;

    double squaredChordLength() const;
    // Greatest distance of the piece from its chord.
    double flatness() const;
    std::pair<BezierSubsegment, BezierSubsegment> halves() const;
};

// A cubic piece B(t) = ((a t + b) t + c) t + d with its arc length and a table from length fraction to parameter.
struct BezierSegment final : CalibratedSegment {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0, cx = 0.0, cy = 0.0, dx = 0.0, dy = 0.0;
    double arcLength = 0.0;
    std::vector<double> lengthLUT;

    static BezierSegment fromCoefficients(
        double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
    static BezierSegment fromControlPoints(const Point& p0, const Point& p1, const Point& p2, const Point& p3);
    static BezierSegment fromSegment(const Segment& segment);

    double length() const override { return arcLength; }
    QPointF pointAtPercent(double percent) const override;
    QPointF point(double t) const override;
    double angleAtPercent(double percent) const override;
    std::pair<CalibratedSegmentPointer, CalibratedSegmentPointer> splitAtPercent(double percent) const override;
    void appendTo(platform::geometry::Path& path) const override;

    // The parameter reached after a fraction of the length, from the table.
    double parameterAtPercent(double percent) const;
};

struct CalibratedPathSplitResult {
    QPointF location;
    std::optional<platform::geometry::Path> pathOut0;
    std::optional<platform::geometry::Path> pathOut1;
};

// A path prepared for motion along it: its straight and cubic pieces with the cumulative fraction of the total
// length at the end of each, so that a fraction of the length maps to a piece without integrating again.
class CalibratedPath {
public:
    explicit CalibratedPath(const platform::geometry::Path& path);

    const std::vector<CalibratedSegmentPointer>& segments() const { return segments_; }
    const std::vector<double>& percents() const { return percents_; }
    const platform::geometry::Path& path() const { return path_; }

    // 0 for a path without pieces.
    double startAngle() const;
    // Point::infinity for a path without pieces.
    QPointF pointAtPercent(double percent) const;
    std::optional<std::pair<QPointF, double>> pointAndAngleAtPercent(double percent) const;
    std::optional<CalibratedPathSplitResult> splitAtPercent(double percent) const;

    // Two calibrated paths are equal when their source paths are.
    friend bool operator==(const CalibratedPath& a, const CalibratedPath& b) { return a.path_ == b.path_; }

private:
    struct Location {
        std::size_t piece;
        double fraction;
        bool beyondEnd;
    };
    Location locate(double percent) const;

    std::vector<CalibratedSegmentPointer> segments_;
    std::vector<double> percents_;
    platform::geometry::Path path_;
};

} // namespace graphics
