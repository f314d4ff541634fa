#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <cstddef>

namespace platform::geometry {

// Feeds Qt geometry values into a hasher, each term as a double (negative zero fed as zero):
// a point x, y; a size width, height; a rectangle x, y, width, height; an affine transform
// a, b, c, d, tx, ty (m11, m12, m21, m22, dx, dy; the projective terms are not fed).
void hashValue(hashing::Hasher& hasher, const QPointF& point);
void hashValue(hashing::Hasher& hasher, const QSizeF& size);
void hashValue(hashing::Hasher& hasher, const QRectF& rect);
void hashValue(hashing::Hasher& hasher, const QTransform& transform);

// Qt compares points, sizes and rectangles fuzzily, which no hash can agree with. Value types that hash these
// compare them exactly instead (negative zero equals zero; NaN equals nothing).
bool exactlyEqual(const QPointF& a, const QPointF& b);
bool exactlyEqual(const QSizeF& a, const QSizeF& b);
bool exactlyEqual(const QRectF& a, const QRectF& b);
bool exactlyEqual(const QTransform& a, const QTransform& b);

// Hash and equality functors for unordered containers keyed by Qt geometry values:
// std::unordered_set<QPointF, ValueHash, ExactlyEqual>.
struct ValueHash {
    template <typename T> std::size_t operator()(const T& value) const
    {
        hashing::Hasher hasher;
        hashValue(hasher, value);
        return static_cast<std::size_t>(hasher.finalize());
    }
};

struct ExactlyEqual {
    template <typename T> bool operator()(const T& a, const T& b) const { return exactlyEqual(a, b); }
};

} // namespace platform::geometry
