#include "Drawing/HandleGeometry.hpp"

#include <Common/GeometryPoints.hpp>
#include <Common/GeometryTransform.hpp>

#include <cmath>
#include <limits>

namespace drawing {

namespace {

constexpr double smallestAngleComponent = 0.001;
// The alternate rotation's constant (the square of the margin's diagonal would be 200).
constexpr double alternateRotationConstant = 128;
constexpr std::array<QPointF, 4> unitCornerDirections { QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1),
    QPointF(-1, 1) };

double factor(double numerator, double denominator)
{
    return denominator == 0 ? 1.0 : numerator / denominator;
}

double limited(double value)
{
    if (std::isnan(value)) {
        return -smallestScaleFactor;
    }
    if (std::abs(value) <= smallestScaleFactor) {
        return value < 0 ? -smallestScaleFactor : smallestScaleFactor;
    }
    return value;
}

double pulledBack(double finger, double anchor)
{
    if (finger > anchor + boxMargin) {
        return finger - boxMargin;
    }
    if (finger < anchor - boxMargin) {
        return finger + boxMargin;
    }
    return anchor;
}

} // namespace

Quad outerCorners(const Quad& corners)
{
    Quad outer;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF& c = corners[i];
        const QPointF a = common::normalized(c - corners[(i + 1) % 4]);
        const QPointF b = common::normalized(c - corners[(i + 3) % 4]);
        outer[i] = c + boxMargin * (a + b);
    }
    return outer;
}

Quad edgeMidpoints(const Quad& corners)
{
    Quad middles;
    for (std::size_t i = 0; i < 4; ++i) {
        middles[i] = (corners[i] + corners[(i + 1) % 4]) / 2;
    }
    return middles;
}

std::array<QPointF, 8> boxHandlePoints(double minX, double minY, double maxX, double maxY)
{
    const double midX = (minX + maxX) / 2;
    const double midY = (minY + maxY) / 2;
    return { QPointF(minX, minY), QPointF(maxX, minY), QPointF(maxX, maxY), QPointF(minX, maxY), QPointF(midX, minY),
        QPointF(maxX, midY), QPointF(midX, maxY), QPointF(minX, midY) };
}

Quad mapped(const Quad& points, const QTransform& transform)
{
    Quad result;
    for (std::size_t i = 0; i < 4; ++i) {
        result[i] = transform.map(points[i]);
    }
    return result;
}

std::pair<std::size_t, double> nearestHandle(std::span<const QPointF> handles, const QPointF& point)
{
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const double d = common::distance(point, handles[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return { best, bestDistance };
}

double vectorAngle(const QPointF& vector)
{
    if (std::abs(vector.x()) > smallestAngleComponent || std::abs(vector.y()) > smallestAngleComponent) {
        return std::atan2(vector.y(), vector.x());
    }
    return 0;
}

double aspectRatio(const Quad& corners)
{
    const double width = common::distance(corners[0], corners[1]);
    const double ratio = common::distance(corners[2], corners[1]) / width;
    return width > 0 && std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

bool dragRotates(const QPointF& drag, const QPointF& cornerDirection)
{
    constexpr double degreesPerRadian = 57.29577951308232;
    const double dragAngle = std::atan2(drag.y(), drag.x()) * degreesPerRadian;
    const double cornerAngle = std::atan2(cornerDirection.y(), cornerDirection.x()) * degreesPerRadian;
    const double delta = std::fmod(dragAngle - cornerAngle + 900, 360) - 180;
    return (delta > 45 && delta <= 135) || (delta > -135 && delta <= -45);
}

ScaleFactors cornerScaleFactors(const QPointF& anchor, const QPointF& corner, const QPointF& finger, bool free)
{
    QPointF target(pulledBack(finger.x(), anchor.x()), pulledBack(finger.y(), anchor.y()));
    const QPointF diagonal = corner - anchor;
    const double length = common::magnitudeSquared(diagonal);
    if (!free && length > 0) {
        target = anchor + diagonal * (common::dot(target - anchor, diagonal) / length);
    }
    return { limited(factor(target.x() - anchor.x(), diagonal.x())),
        limited(factor(target.y() - anchor.y(), diagonal.y())) };
}

ScaleFactors edgeStretchFactors(int k, const QPointF& anchor, const QPointF& edge, const QPointF& finger)
{
    const bool vertical = k == 0 || k == 2;
    const double denominator = vertical ? edge.y() - anchor.y() : edge.x() - anchor.x();
    if (denominator == 0) {
        return {};
    }
    // The finger holds the handle on the outer box, a margin beyond the edge itself.
    switch (k) {
    case 0:
        return { 1, (finger.y() + boxMargin - anchor.y()) / denominator };
    case 1:
        return { (finger.x() - boxMargin - anchor.x()) / denominator, 1 };
    case 2:
        return { 1, (finger.y() - boxMargin - anchor.y()) / denominator };
    default:
        return { (finger.x() + boxMargin - anchor.x()) / denominator, 1 };
    }
}

QTransform scalingAbout(const QPointF& anchor, ScaleFactors factors, double rotation)
{
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * QTransform().rotateRadians(-rotation)
        * QTransform::fromScale(factors.sx, factors.sy) * QTransform().rotateRadians(rotation)
        * QTransform::fromTranslate(anchor.x(), anchor.y());
}

TurnAndScale alternateRotation(const QPointF& finger, const QPointF& startCorner, int k, double boxAspectRatio)
{
    const double s = boxAspectRatio;
    const QPointF e = unitCornerDirections[static_cast<std::size_t>(k)];
    const double qa = s * s + 1;
    const double qb = 20 * (s + 1) * e.x();
    const double disc = qb * qb - 4 * qa * (alternateRotationConstant - common::magnitudeSquared(finger));
    const double root = disc > 0 ? std::sqrt(disc) : 0;
    const double w = (k == 0 || k == 3) ? (-qb - root) / (2 * qa) : (root - qb) / (2 * qa);
    const double h = (k % 2 == 0) ? s * w : -s * w;
    const double beta = vectorAngle(QPointF(w + boxMargin * e.x(), h + boxMargin * e.y()));
    const double gamma = vectorAngle(finger);
    const QPointF placed = common::rotationTransform(gamma - beta, QPointF()).map(QPointF(w, h));
    return { vectorAngle(placed) - vectorAngle(startCorner),
        std::sqrt(common::magnitudeSquared(placed) / common::magnitudeSquared(startCorner)) };
}

bool isFinite(const QTransform& t)
{
    for (const double value : { t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33() }) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

double canvasScale(const model::DrawingSequenceDocument& document)
{
    const double scale = document.viewScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace drawing
