#pragma once

#include <QPointF>

#include <array>
#include <set>
#include <span>
#include <vector>

namespace graphics {

// One fitted cubic: control points P0..P3 and the first and last input point it covers.
struct Bez3Seg {
    std::array<QPointF, 4> bez;
    int i0 = 0;
    int i1 = 0;

    static Bez3Seg bez3SegWithBez(const std::array<QPointF, 4>& bez, int i0, int i1) { return { bez, i0, i1 }; }
};

// Fits a chain of cubic Bezier segments through sampled points (a stroke), passing through the first and last
// sample and staying within a squared-distance tolerance of every sample: least-squares cubics with fixed end
// tangents, improved by Newton reparameterisation and split at the worst sample when that is not enough.
class ZQGraphicsBezier3 {
public:
    ZQGraphicsBezier3() = default;
    // Fits at once; `error` is a squared distance (36 means 6 units).
    ZQGraphicsBezier3(std::span<const QPointF> vectors, double error);

    // Replaces `points` and `splitIndexes` with the fit of the given samples. No samples give an empty fit.
    void fitCurve(std::span<const QPointF> vectors, double error);

    // P0 of the first segment, then P1, P2, P3 of every segment in order (1 + 3k points).
    const std::vector<QPointF>& points() const { return points_; }
    void setPoints(std::vector<QPointF> points) { points_ = std::move(points); }

    // The index of the last sample of every segment (strictly increasing).
    const std::set<int>& splitIndexes() const { return splitIndexes_; }
    void setSplitIndexes(std::set<int> indexes) { splitIndexes_ = std::move(indexes); }

private:
    std::vector<QPointF> points_;
    std::set<int> splitIndexes_;
};

} // namespace graphics
