#pragma once

#include <gtest/gtest.h>

#include <platform/geometry/Path.hpp>

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <optional>

namespace rendering_model::test {

// Where a placement puts the layer's points, written out term by term: P ↦ L + R(r) · S(s) · (F(P) − A).
inline QTransform expectedPlacement(
    QPointF location, double rotation, QPointF scale, QPointF anchor, bool mirrored = false)
{
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const double flip = mirrored ? -1 : 1;
    const double m11 = c * scale.x() * flip;
    const double m12 = s * scale.x() * flip;
    const double m21 = -s * scale.y();
    const double m22 = c * scale.y();
    // F(A') = A when A' = (flip · A.x, A.y).
    const double ax = anchor.x() * flip;
    const double ay = anchor.y();
    return QTransform(m11, m12, m21, m22, location.x() - (m11 * ax + m21 * ay), location.y() - (m12 * ax + m22 * ay));
}

inline void expectTransformNear(const QTransform& actual, const QTransform& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.m11(), expected.m11(), tolerance);
    EXPECT_NEAR(actual.m12(), expected.m12(), tolerance);
    EXPECT_NEAR(actual.m21(), expected.m21(), tolerance);
    EXPECT_NEAR(actual.m22(), expected.m22(), tolerance);
    EXPECT_NEAR(actual.dx(), expected.dx(), tolerance);
    EXPECT_NEAR(actual.dy(), expected.dy(), tolerance);
}

inline void expectPointNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

inline platform::geometry::Path linePath(QPointF from, QPointF to)
{
    platform::geometry::Path path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

inline platform::geometry::Path cubicPath(QPointF from, QPointF c1, QPointF c2, QPointF to)
{
    platform::geometry::Path path;
    path.moveTo(from);
    path.cubicTo(c1, c2, to);
    return path;
}

// A path with points but no line or cubic piece to follow.
inline platform::geometry::Path pathWithoutPieces(QPointF at)
{
    platform::geometry::Path path;
    path.moveTo(at);
    path.quadTo(at + QPointF(5, 5), at + QPointF(10, 0));
    return path;
}

} // namespace rendering_model::test
