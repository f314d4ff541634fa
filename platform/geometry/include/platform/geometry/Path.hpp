#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::geometry {

// The five kinds of path element. QPainterPath turns quad curves into cubics and keeps no close marker,
// so vector data is kept in Path and converted only to draw.
enum class PathElementKind : std::uint8_t { move, line, quadCurve, cubicCurve, close };

class PathElement {
public:
    static PathElement move(QPointF to);
    static PathElement line(QPointF to);
    static PathElement quadCurve(QPointF control, QPointF to);
    static PathElement cubicCurve(QPointF control1, QPointF control2, QPointF to);
    static PathElement close();

    PathElementKind kind() const { return kind_; }

    // The points in drawing order: the end point for move and line; control and end for a quad curve;
    // control 1, control 2 and end for a cubic curve; none for close.
    std::span<const QPointF> points() const { return { points_.data(), pointCount(kind_) }; }

    // The point the element ends at; none for close (which returns to its subpath's start).
    std::optional<QPointF> endPoint() const;

    // The same element with every point mapped through an affine transform.
    PathElement transformed(const QTransform& transform) const;

    static std::size_t pointCount(PathElementKind kind);

    // Exact comparison of the kind and the element's own points.
    friend bool operator==(const PathElement& a, const PathElement& b);

    // Feeds the kind, then the element's points (x, y each).
    void hash(hashing::Hasher& hasher) const;

private:
    PathElement(PathElementKind kind, std::array<QPointF, 3> points)
        : kind_(kind)
        , points_(points)
    {
    }

    PathElementKind kind_;
    std::array<QPointF, 3> points_;
};

// A value path built from move, line, quad curve, cubic curve and close elements. As on the platform this
// replaces, a segment or close added while there is no current point (before the first move) is ignored,
// and after a close the current point is the start of the closed subpath. Each builder optionally maps its
// points through an affine transform first.
class Path {
public:
    Path() = default;

    const std::vector<PathElement>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    std::optional<QPointF> currentPoint() const { return currentPoint_; }

    template <typename Visitor> void forEach(Visitor&& visit) const
    {
        for (const PathElement& element : elements_) {
            visit(element);
        }
    }

    void moveTo(QPointF to);
    void moveTo(QPointF to, const QTransform& transform);
    void lineTo(QPointF to);
    void lineTo(QPointF to, const QTransform& transform);
    void quadTo(QPointF control, QPointF to);
    void quadTo(QPointF control, QPointF to, const QTransform& transform);
    void cubicTo(QPointF control1, QPointF control2, QPointF to);
    void cubicTo(QPointF control1, QPointF control2, QPointF to, const QTransform& transform);
    void close();

    // Appends one element by the same rules as the builders.
    void append(const PathElement& element);
    void append(const PathElement& element, const QTransform& transform);

    // A closed subpath from the top-left corner clockwise on screen: top-left, top-right, bottom-right,
    // bottom-left (corners of the normalised rectangle).
    void addRect(const QRectF& rect);
    void addRect(const QRectF& rect, const QTransform& transform);

    // A closed subpath of four cubic curves, starting at the middle of the right edge and passing the middle
    // of the bottom edge first.
    void addEllipse(const QRectF& rect);
    void addEllipse(const QRectF& rect, const QTransform& transform);

    // A move to the first point and lines through the rest (nothing for an empty list).
    void addLines(std::span<const QPointF> points);
    void addLines(std::span<const QPointF> points, const QTransform& transform);

    // Every element of another path.
    void addPath(const Path& other);
    void addPath(const Path& other, const QTransform& transform);

    Path transformed(const QTransform& transform) const;

    // The smallest rectangle holding every point the path passes through (curve extremes, not control points;
    // move points included). An empty path gives a null rectangle.
    QRectF boundingRect() const;

    // The smallest rectangle holding every point of every element, control points included.
    QRectF controlPointRect() const;

    // For drawing only: quad curves become cubics there and close markers become subpath closes.
    QPainterPath toPainterPath() const;

    // From a painter path (glyph outlines, for example): moves, lines and cubic curves; a painter path keeps
    // no close markers, so none are made (the filled area is the same).
    static Path fromPainterPath(const QPainterPath& painterPath);

    friend bool operator==(const Path& a, const Path& b) { return a.elements_ == b.elements_; }

    // Feeds the number of elements, then each element.
    void hash(hashing::Hasher& hasher) const { hasher.combine(elements_); }

private:
    std::vector<PathElement> elements_;
    std::optional<QPointF> currentPoint_;
    QPointF subpathStart_;
};

} // namespace platform::geometry
